// What the transmission tests share: a board (province 28, zone 1 unless changed) with its
// data folder and settings file, the message texts, an FTP server on loopback with its own
// root, and a transmission window closed after each test.
#pragma once

#include "database/Fixtures.h"
#include "support/ServidorFtp.h"
#include "transmission/FPVTransmissionStatus.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

inline QByteArray LeerFichero(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
}

inline void EscribirFichero(const QString& ruta, const QByteArray& datos) {
    QDir().mkpath(ruta.left(ruta.lastIndexOf('/')));
    QFile f(ruta);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(datos);
}

// n bytes that are not all alike.
inline QByteArray BytesPrueba(int n, int semilla = 0) {
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i) b[i] = static_cast<char>((i * 31 + semilla * 17 + i / 7) % 256);
    return b;
}

// The status lines of the transmission window; none when it is not loaded.
inline QStringList LineasVentana() {
    if (!FPVTransmissionStatus::VentanaCargada()) return {};
    QStringList l = FPVTransmissionStatus::Instancia().txtStatus->toPlainText().split('\n');
    if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
    return l;
}

inline void CerrarVentanaTransmision() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<FPVTransmissionStatus*>(w)) v->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class EntornoTransmision : public ::testing::Test {
public:
    static constexpr const char* kClave = "Secreta-7781";

    void SetUp() override {
        raiz.Preparar(
            "INSERT INTO JCONTR (TIPELE, CODCOM, CODPRO, CODZON, NOMPRO, NOMZON, TIPDAT, INDVAL, INDIMP) "
            "VALUES (5, 12, 28, 1, 'Madrid', 'Zona 1', 'P', 'S', 'N');"
            "INSERT INTO JTOTCO (TIPELE, CODPRO, DISELE, COMARC, NOMTOT, SWDHON) VALUES (5, 28, 0, 0, 'Madrid', 'N');");
        Ajustes({});
        int r = -1;
        raiz.Abrir(&r);
        ASSERT_EQ(r, 0);
        App().oBaseDatos->Provincia = 28;
        App().oBaseDatos->Zona = 1;
        App().sRutaDatos = App().sRutaFicheros = datos();
        QDir().mkpath(datos());
    }
    void TearDown() override {
        CerrarVentanaTransmision();
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Starts the server (with the user's rights, when given); the settings file then names it.
    void IniciarServidor(QStringList permisosCarpeta = {}, const QString& permisos = {}) {
        ConfigServidorFtp config;
        config.raiz = remota();
        config.clave = kClave;
        config.permisosCarpeta = std::move(permisosCarpeta);
        if (!permisos.isEmpty()) config.permisos = permisos;
        servidor = std::make_unique<ServidorFtp>(config);
        ASSERT_TRUE(servidor->Iniciar()) << servidor->error().toStdString();
        Ajustes({{"FTPHost", servidor->host()}});
    }
    // The settings file with the server's keys: login "junta", the password, "Envios" as the
    // send's folder; an entry with an empty value removes its key, one with another key adds
    // it. The keys of the section MODEM, when given, follow as they are.
    void Ajustes(const std::vector<std::pair<QString, QString>>& cambios,
                 const std::vector<std::pair<QString, QString>>& modem = {}) {
        std::vector<std::pair<QString, QString>> claves{{"FTPLogin", "junta"},
                                                        {"FTPPassword", kClave},
                                                        {"FTPHost", servidor ? servidor->host() : "127.0.0.1:1"},
                                                        {"FTPDirectory", "Envios"}};
        for (const auto& [k, v] : cambios) {
            bool dada = false;
            for (auto& c : claves)
                if (c.first == k) c.second = v, dada = true;
            if (!dada) claves.emplace_back(k, v);
        }
        QByteArray ini = "[CIRCUNSCRIPCION]\r\nActual=28\r\n[PROVINCIAS]\r\n28={ACC}\r\n[SERVIDOR]\r\n";
        for (const auto& [k, v] : claves)
            if (!v.isEmpty()) ini += (k + "=" + v + "\r\n").toLatin1();
        if (!modem.empty()) ini += "[MODEM]\r\n";
        for (const auto& [k, v] : modem) ini += (k + "=" + v + "\r\n").toLatin1();
        raiz.EscribirIni(ini);
    }

    QString datos() const { return raiz.entorno.carpeta() + "Datos/"; }
    QString remota() const { return raiz.entorno.carpeta() + "servidor/"; }
    const std::vector<MensajeMostrado>& mensajes() { return raiz.entorno.dialogo().mensajes; }

    RaizDatos raiz;
    std::unique_ptr<ServidorFtp> servidor;
};
