/*
 * Keeps the listing in a vector and maps the positions callers use, counted from 1, onto it, so
 * position 1 is index 0.
 */
#include "transmission/CFtpFiles.h"

#include <stdexcept>

CFtpFile& CFtpFiles::Add(const CFtpFile& oFtpFile, const QString&) {
    m_Entradas.push_back(oFtpFile);
    // The reference stays valid only until the vector next grows or shrinks.
    return m_Entradas.back();
}

CFtpFile& CFtpFiles::Item(qsizetype vntIndexKey) {
    // With 3 entries, Item(3) reads index 2, while Item(0) and Item(4) throw.
    if (vntIndexKey < 1 || vntIndexKey > Count()) throw std::out_of_range("CFtpFiles.Item");
    return m_Entradas[static_cast<size_t>(vntIndexKey - 1)];
}

const CFtpFile& CFtpFiles::Item(qsizetype vntIndexKey) const { return const_cast<CFtpFiles*>(this)->Item(vntIndexKey); }

void CFtpFiles::Remove(qsizetype vntIndexKey) {
    if (vntIndexKey < 1 || vntIndexKey > Count()) throw std::out_of_range("CFtpFiles.Remove");
    m_Entradas.erase(m_Entradas.begin() + (vntIndexKey - 1));
}
