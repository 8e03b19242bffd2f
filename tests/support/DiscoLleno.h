// A small disk under the database engine, for the failures of a full one: while a DiscoLleno
// lives, the engine's default file layer is a shim over the real one. Unlimited at first; once
// limited, the files may grow by the free bytes left and no more: a write that would grow a file
// past them fails as on a full disk (SQLITE_FULL), and a file deleted or cut through the engine
// gives its bytes back, as a real file system does with the engine's journal. It can also stop
// reading the end of the database files, as a disk with bad sectors there (SQLITE_IOERR_READ).
// The journal kept between commits is written over in place and grows no more once it holds a
// transaction's pages, as on a real disk: a test whose refusal is the journal's growth starts
// from a journal that has not grown (DiarioSinCrecer).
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
    // From now on a read of a database file (not of a journal) that reaches byte `desde` fails;
    // -1 reads everything again.
    void NoLeerDesde(qint64 desde);
};

// The journal kept beside a database removed, so that its next transaction writes a new one.
// Only while no connection has a transaction open on it.
void DiarioSinCrecer(const QString& base);

// Whether the engine would roll back a journal beside the database at its next opening: one
// whose header holds anything (every commit and rollback zeroes the header of a kept journal).
bool DiarioPorDeshacer(const QString& base);
