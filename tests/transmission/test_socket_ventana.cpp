// The transmission window's upload through the socket client, against a real server in
// active mode (the data ports 1100 and up).
#include "EntornoTransmision.h"

#include "transmission/CFtpConnection.h"

namespace {

class EnvioPorSocket : public EntornoTransmision {
protected:
    // The status lines the upload adds to the window.
    QStringList Enviar(const QString& local, const QString& remoto) {
        const qsizetype antes = LineasVentana().size();
        FPVTransmissionStatus::Instancia().EnviarPorSocket(local, remoto);
        return LineasVentana().mid(antes);
    }
};

TEST_F(EnvioPorSocket, SubeElFicheroSinTocarSusBytes) {
    IniciarServidor();
    QDir().mkpath(remota() + "Envios");
    const QByteArray gz = QByteArray("\x1f\x8b\r\n\n\r", 6) + BytesPrueba(9000);
    EscribirFichero(datos() + "JMESCO.dat.gz", gz);
    const QStringList lineas = Enviar(datos() + "JMESCO.dat.gz", QStringLiteral("JMESCO.dat.gz"));
    EXPECT_EQ(lineas,
              QStringList({Msg(335) + "...", Msg(336), Msg(333) + "...", Msg(334), Msg(331) + "...", Msg(332)}));
    auto& v = FPVTransmissionStatus::Instancia();
    EXPECT_TRUE(v.bTransmisionCorrecta);
    EXPECT_EQ(LeerFichero(remota() + "Envios/JMESCO.dat.gz"), gz);
    ASSERT_TRUE(v.m_FTPConnection);
    EXPECT_FALSE(v.m_FTPConnection->PassiveMode());
    EXPECT_EQ(v.m_FTPConnection->Timeout(), 20);
    for (const QString& l : LineasVentana()) EXPECT_FALSE(l.contains(kClave)) << l.toStdString();
}

TEST_F(EnvioPorSocket, CadaFalloTerminaEnSuPaso) {
    IniciarServidor();
    EscribirFichero(datos() + "a.gz", BytesPrueba(10));
    auto& v = FPVTransmissionStatus::Instancia();
    // No remote folder.
    EXPECT_EQ(Enviar(datos() + "a.gz", QStringLiteral("a.gz")),
              QStringList({Msg(335) + "...", Msg(336), Msg(331) + "...", Msg(332)}));
    EXPECT_FALSE(v.bTransmisionCorrecta);

    // No local file: the client's error in a line, then the closing lines.
    QDir().mkpath(remota() + "Envios");
    const QStringList sinFichero = Enviar(datos() + "falta.gz", QStringLiteral("falta.gz"));
    EXPECT_FALSE(v.bTransmisionCorrecta);
    ASSERT_EQ(sinFichero.size(), 6);
    EXPECT_TRUE(sinFichero[3].startsWith(Msg(184) + " 53: ")) << sinFichero[3].toStdString();
    EXPECT_FALSE(QFile::exists(remota() + "Envios/falta.gz"));

    // A refused login ends it at once.
    servidor->RechazarAccesos(true);
    EXPECT_EQ(Enviar(datos() + "a.gz", QStringLiteral("a.gz")), QStringList({Msg(335) + "..."}));
    EXPECT_FALSE(v.bTransmisionCorrecta);
    EXPECT_EQ(v.m_FTPConnection->FtpGetLastError(), 52);
}

}  // namespace
