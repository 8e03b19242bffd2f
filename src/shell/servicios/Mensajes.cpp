/*
 * Passes message requests to the installed dialog through the application state and reads the
 * pressed button back from nMsgRespuesta. Without a dialog, the text goes to the error output and
 * counts as accepted.
 */
#include "shell/servicios/Mensajes.h"

#include "platform/Sistema.h"
#include "shell/servicios/Globales.h"

#include <QLocale>

#include <cstdio>
#include <cstdlib>

namespace modFunciones {

QString TextoFechaHoraReloj() {
    QDateTime ahora = platform::Ahora();
    QLocale es(QLocale::Spanish, QLocale::Spain);
    QString t = es.toString(ahora.date(), QStringLiteral("dddd, d 'de' MMMM 'de' yyyy")) + QStringLiteral(" a las ") +
                ahora.time().toString(QStringLiteral("HH:mm:ss"));
    // Spanish weekday names come in lower case, so the first letter is raised.
    if (!t.isEmpty()) t[0] = t[0].toUpper();
    return t;
}

namespace {

bool Mostrar(const QString& titulo, const QString& linea1, const QString& linea2, const QString& linea3, int botones,
             int icono, int modo, bool bIntroCancela) {
    EstadoAplicacion& a = App();
    a.sMsgTitulo = titulo;
    a.sMsgLinea1 = linea1;
    if (modo == kModoReloj) {
        a.sMsgLinea2 = TextoFechaHoraReloj();
        a.sMsgLinea3.clear();
    } else {
        a.sMsgLinea2 = linea2;
        a.sMsgLinea3 = linea3;
    }
    // This preset answer stays if the dialog sets none: 2 for a sole Aceptar button, 1 otherwise.
    // Only a final answer of 1 yields true.
    a.nMsgRespuesta = botones == kSoloAceptar ? 2 : 1;
    a.nMsgIcono = icono;
    a.nMsgModo = modo;
    a.bMsgIntroCancela = bIntroCancela;
    if (a.dialogoMensaje) {
        a.dialogoMensaje->Mostrar();
    } else {
        // No dialog installed (a tool without screens): the message goes to the error output.
        std::fprintf(stderr, "%s\n%s\n%s\n%s\n", qPrintable(a.sMsgTitulo), qPrintable(a.sMsgLinea1),
                     qPrintable(a.sMsgLinea2), qPrintable(a.sMsgLinea3));
        a.nMsgRespuesta = 1;
    }
    return a.nMsgRespuesta == 1;
}

}  // namespace

bool MostrarMensaje(const QString& titulo, const QString& linea1, const QString& linea2, const QString& linea3,
                    int botones, int icono, int modo) {
    return Mostrar(titulo, linea1, linea2, linea3, botones, icono, modo, false);
}

bool PreguntarIntroCancela(const QString& titulo, const QString& linea1, const QString& linea2, const QString& linea3,
                           int icono, int modo) {
    return Mostrar(titulo, linea1, linea2, linea3, kAceptarCancelar, icono, modo, true);
}

QString DameNombreMaquina() {
    const QString nombre = platform::NombreMaquina();
    // Any text after the first NUL character is dropped.
    const qsizetype nulo = nombre.indexOf(QChar(0));
    return nulo < 0 ? nombre : nombre.left(nulo);
}

void TerminarPrograma(int codigo) {
    // The hook lets a test stop here, for instance by throwing ProgramaTerminado; if it returns,
    // std::_Exit ends the process without destructors or exit handlers.
    if (App().terminar) App().terminar(codigo);
    std::_Exit(codigo);
}

}  // namespace modFunciones
