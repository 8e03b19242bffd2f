/*
 * Turns the text of an FTP directory listing into file entries. LeeListado splits the reply on
 * CRLF and reads each line either as a Unix-style line of nine or more fields or as a DOS-style
 * line of date, time, size or <DIR>, and name. Dates become serial day numbers counted from 30
 * December 1899, through FechaDos or MakeListingDate, both of which end in FechaSerie.
 * ParseListing puts the entries into a CFtpFiles keyed by file name.
 */
#include "transmission/ParseListing.h"

#include "platform/Sistema.h"

#include <QRegularExpression>
#include <QStringList>

#include <limits>
#include <stdexcept>

namespace transmision {

double FechaSerie(const QDate& fecha, const QTime& hora) {
    // Whole days since 30 December 1899 plus the elapsed fraction of the day: 2 January 1900 at
    // 12:00 gives 3 + 0.5 = 3.5.
    return static_cast<double>(QDate(1899, 12, 30).daysTo(fecha)) + hora.msecsSinceStartOfDay() / 86400000.0;
}

namespace {

// A two-digit year below 30 falls in the 2000s: 29 gives 2029 and 30 gives 1930.
int AnioDeDosCifras(int anio) { return anio < 30 ? 2000 + anio : 1900 + anio; }

}  // namespace

double FechaDos(const QString& fecha, const QString& hora) {
    // Dashes mean month first, slashes day first: "03-04-21" is 4 March 2021, while "03/04/21" is
    // 3 April 2021.
    static const QRegularExpression mesDia(QStringLiteral(R"(^(\d{1,2})-(\d{1,2})-(\d{2}|\d{4})$)"));
    static const QRegularExpression diaMes(QStringLiteral(R"(^(\d{1,2})/(\d{1,2})/(\d{2}|\d{4})$)"));
    static const QRegularExpression reloj(QStringLiteral(R"(^(\d{1,2}):(\d{2})(?::(\d{2}))?\s*([AaPp][Mm])?$)"));
    int dia = 0, mes = 0, anio = 0;
    if (const auto m = mesDia.match(fecha); m.hasMatch()) {
        mes = m.captured(1).toInt();
        dia = m.captured(2).toInt();
        anio = m.captured(3).toInt();
        if (m.captured(3).size() == 2) anio = AnioDeDosCifras(anio);
    } else if (const auto m2 = diaMes.match(fecha); m2.hasMatch()) {
        dia = m2.captured(1).toInt();
        mes = m2.captured(2).toInt();
        anio = m2.captured(3).toInt();
        if (m2.captured(3).size() == 2) anio = AnioDeDosCifras(anio);
    } else {
        // An unrecognised date, an impossible one or an unreadable time all give 0.
        return 0;
    }
    const QDate d(anio, mes, dia);
    const auto r = reloj.match(hora);
    if (!d.isValid() || !r.hasMatch()) return 0;
    int h = r.captured(1).toInt();
    const int min = r.captured(2).toInt();
    const int seg = r.captured(3).isEmpty() ? 0 : r.captured(3).toInt();
    const QString ampm = r.captured(4).toUpper();
    if (!ampm.isEmpty()) {
        if (h < 1 || h > 12) return 0;
        // 12-hour clock: 12AM becomes 0, 12PM stays 12 and 1PM becomes 13; an hour outside 1 to 12
        // with AM or PM is rejected.
        h = h % 12 + (ampm == QLatin1String("PM") ? 12 : 0);
    }
    const QTime t(h, min, seg);
    if (!t.isValid()) return 0;
    return FechaSerie(d, t);
}

std::vector<EntradaListado> LeeListado(const QString& texto) {
    std::vector<EntradaListado> entradas;
    const QStringList lineas = texto.split(QStringLiteral("\r\n"));
    for (QString linea : lineas) {
        EntradaListado e;
        CFtpFile& f = e.fichero;
        // Collapses the runs of spaces that align the columns, longest first, so that the fields
        // can be split on single spaces.
        for (int n = 15; n >= 2; --n) linea.replace(QString(n, QLatin1Char(' ')), QStringLiteral(" "));
        // Skips empty lines and any line that begins with "total", in any case.
        if (linea.isEmpty() || linea.left(5).compare(QLatin1String("total"), Qt::CaseInsensitive) == 0) continue;
        const QStringList campos = linea.split(QLatin1Char(' '));
        bool ok = false;
        // Unix form: permissions, links, owner, group, size, month, day, year or time, and name,
        // at indices 0 to 8.
        if (campos.size() >= 9) {
            f.IsDirectory = campos[0].startsWith(QLatin1Char('d'));
            // For a link the target sits at field 10, after the arrow; it counts as a folder when
            // its last path part has no dot.
            if (linea.startsWith(QLatin1Char('l')) && campos.size() > 10) {
                f.FilePath = campos[10];
                f.IsDirectory = !f.FilePath.mid(f.FilePath.lastIndexOf(QLatin1Char('/')) + 1).contains('.');
            }
            f.Permissions = campos[0];
            f.Owner = campos[2];
            f.Group = campos[3];
            // A size that does not parse leaves tamano empty.
            const qint64 tamano = campos[4].toLongLong(&ok);
            if (ok) e.tamano = tamano;
            f.FileName = campos[8];
            try {
                // A date that cannot be read leaves LastWriteTime unset by this line.
                f.LastWriteTime = MakeListingDate(campos[6], campos[5], campos[7]);
            } catch (const std::invalid_argument&) {}
            // "." and ".." are dropped, but only after their fields have been read.
            if (f.FileName == QLatin1String(".") || f.FileName == QLatin1String("..")) continue;
        } else {
            // DOS form: fields from the fourth on are rejoined with single spaces, so a name with
            // spaces survives.
            if (campos.size() > 2) {
                if (campos[2] == QLatin1String("<DIR>")) {
                    f.IsDirectory = true;
                } else {
                    const qint64 tamano = campos[2].toLongLong(&ok);
                    if (ok) e.tamano = tamano;
                }
            }
            f.FileName = campos.mid(3).join(QLatin1Char(' '));
            if (campos.size() > 1) f.LastWriteTime = FechaDos(campos[0], campos[1]);
        }
        // FileSize takes the size only when it fits in 32 bits; a larger size is kept only in
        // tamano.
        if (e.tamano && *e.tamano >= std::numeric_limits<int32_t>::min() &&
            *e.tamano <= std::numeric_limits<int32_t>::max())
            f.FileSize = static_cast<int32_t>(*e.tamano);
        entradas.push_back(std::move(e));
    }
    return entradas;
}

}  // namespace transmision

double MakeListingDate(const QString& dia, const QString& mes, const QString& anio) {
    static const QStringList meses{"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    bool ok = true;
    // A time in place of the year means the current year: "Mar 5 10:42" dates to 5 March of this
    // year.
    const int a = anio.contains(QLatin1Char(':')) ? platform::Ahora().date().year() : anio.toInt(&ok);
    // Month names are matched case-sensitively against English abbreviations; an unknown name
    // gives indexOf -1, so m is 0 and the date is rejected.
    const int m = meses.indexOf(mes) + 1;
    bool okDia = false;
    const int d = dia.toInt(&okDia);
    const QDate fecha(a, m, d);
    // Throws instead of returning 0; LeeListado catches the exception and leaves the date unset.
    if (!ok || !okDia || m == 0 || !fecha.isValid()) throw std::invalid_argument("MakeListingDate");
    return transmision::FechaSerie(fecha);
}

CFtpFiles ParseListing(const QString& texto) {
    CFtpFiles ficheros;
    // Entries are added in listing order, each keyed by its file name.
    for (const auto& e : transmision::LeeListado(texto)) ficheros.Add(e.fichero, e.fichero.FileName);
    return ficheros;
}
