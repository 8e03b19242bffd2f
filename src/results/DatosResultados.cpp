#include "results/DatosResultados.h"

#include "shell/servicios/Formato.h"

namespace resultados {

QString Instantanea(const std::vector<DatoComun>& datos, const Lista1<Candidatura>& candidaturas) {
    QString s;
    for (size_t i = 0; i < 8 && i < datos.size(); ++i)
        s += formato::Formatear(static_cast<double>(datos[i].nValor),
                                i == 0 ? QStringLiteral("000000") : QStringLiteral("00000"));
    for (const Candidatura& c : candidaturas) s += formato::Formatear(static_cast<double>(c.nVotos), "00000");
    return s;
}

int MensajeEstado(int nLetra) {
    switch (nLetra) {
        case 'M': return 116;
        case 'R': return 400;
        case 'B': return 106;
        default: return 248;
    }
}

int LineaDePlaza(const std::vector<int>& plazas, int nValor) {
    int linea = 0;
    for (size_t j = 0; j < plazas.size(); ++j)
        if (plazas[j] <= nValor + 1) linea = static_cast<int>(j) + 1;
    return linea;
}

int ArribaPanelMovil(int nArribaLinea, int nAltoMovil, int nAltoFijo, bool bAlFinal) {
    const int arriba = -nArribaLinea;
    if (nAltoMovil + arriba < nAltoFijo || bAlFinal) return -(nAltoMovil - nAltoFijo) - 30;
    return arriba;
}

}  // namespace resultados
