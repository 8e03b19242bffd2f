// The entries of a remote folder listing, in the order the server listed them.
#pragma once

#include "transmission/CFtpFile.h"

#include <QString>

#include <vector>

class CFtpFiles {
public:
    // Appends the entry; the key is accepted and not kept (entries are found by position).
    CFtpFile& Add(const CFtpFile& oFtpFile, const QString& vKey = {});
    // The entry at a position from 1; out_of_range outside the list.
    CFtpFile& Item(qsizetype vntIndexKey);
    const CFtpFile& Item(qsizetype vntIndexKey) const;
    qsizetype Count() const { return static_cast<qsizetype>(m_Entradas.size()); }
    // Removes the entry at a position from 1; the later ones move up.
    void Remove(qsizetype vntIndexKey);

    // NewEnum: the entries in order.
    auto begin() const { return m_Entradas.begin(); }
    auto end() const { return m_Entradas.end(); }

private:
    std::vector<CFtpFile> m_Entradas;
};
