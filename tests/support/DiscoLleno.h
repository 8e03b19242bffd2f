// A small disk under the database engine, for the failures of a full one: while a DiscoLleno
// lives, the engine's default file layer is a shim over the real one. Unlimited at first; once
// limited, the files may grow by the free bytes left and no more: a write that would grow a file
// past them fails as on a full disk (SQLITE_FULL), and a file deleted or cut through the engine
// gives its bytes back, as a real file system does with the engine's journal.
#pragma once

#include <QString>
#include <QtGlobal>

class DiscoLleno {
public:
    DiscoLleno();
    ~DiscoLleno();
    DiscoLleno(const DiscoLleno&) = delete;
    DiscoLleno& operator=(const DiscoLleno&) = delete;

    // From now on the files may grow by `libres` bytes in all.
    void Limitar(qint64 libres);
    // No limit any more.
    void Liberar();
    // Writes refused since the last Limitar.
    int Rechazos() const;
};

// A small file system (tmpfs) mounted on a folder while it lives. Mounting needs root: where it
// is refused, Montado() is false and Motivo() says why.
class DiscoMontado {
public:
    DiscoMontado(const QString& carpeta, qint64 bytes);
    ~DiscoMontado();
    DiscoMontado(const DiscoMontado&) = delete;
    DiscoMontado& operator=(const DiscoMontado&) = delete;

    bool Montado() const { return montado_; }
    QString Motivo() const { return motivo_; }
    // Takes all the free space but about `libres` bytes with a filler file; false when it cannot.
    bool Llenar(qint64 libres);
    qint64 Libres() const;

private:
    QString carpeta_, motivo_;
    bool montado_ = false;
};
