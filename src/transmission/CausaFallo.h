// Why a transfer failed, as the staff read it under the failure's own message.
#pragma once

#include <QString>
#include <QStringList>

namespace transmision {

// The client's last error on one line: line breaks and other control characters become
// blanks, runs of blanks one, the ends trimmed; every non-empty secret given (a password)
// becomes "***", so that no server reply or library text can show one.
QString CausaEnUnaLinea(const QString& texto, const QStringList& secretos);

}  // namespace transmision
