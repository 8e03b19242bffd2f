// Reading the text of a LIST reply into entries: Unix-style lines (nine fields or more)
// and DOS-style lines (fewer). Used by the socket FTP client and by cFTP's folder listing.
#pragma once

#include "transmission/CFtpFiles.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>
#include <vector>

// The entries of a listing whose lines end in CR LF, in order; Unix-style "." and ".."
// left out. A line or field that cannot be read leaves its properties at their defaults
// and the entry is still added; a size that needs more than 32 bits reads as 0.
CFtpFiles ParseListing(const QString& texto);

// Date of a Unix-style line at midnight: the year field may be a time of day (recent
// entries), which stands for the current year; months "Jan" to "Dec", with that case.
// Throws std::invalid_argument when the fields make no date.
double MakeListingDate(const QString& dia, const QString& mes, const QString& anio);

namespace transmision {

// Days since 30 December 1899, the fraction being the time of day.
double FechaSerie(const QDate& fecha, const QTime& hora = QTime(0, 0));

// A DOS-style date and time, "MM-DD-YY hh:mmAM" (servers of that system) or
// "dd/mm/yyyy hh:mm" (the Spanish short formats); 0 when they make no date.
double FechaDos(const QString& fecha, const QString& hora);

// An entry as read, with its size in full for the callers that keep more than 32 bits.
struct EntradaListado {
    CFtpFile fichero;
    std::optional<qint64> tamano;
};
std::vector<EntradaListado> LeeListado(const QString& texto);

}  // namespace transmision
