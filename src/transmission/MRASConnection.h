// The dial of the configured dial-up entry: its start, the wait for its outcome and the text
// of an error code. The notifications of the dial reach the transmission window, which
// hands them to MSubClass::TratarEstadoRas while it is hooked.
#pragma once

#include <QString>
#include <QtGlobal>

// The dial parameters the transmission window hands over.
struct ParametrosMarcado {
    QString EntryName;
    QString PhoneNumber;
    QString CallbackNumber;
    QString UserName;
    QString Password;
    QString Domain;
    quint32 SubEntry = 0;
    quint32 CallbackId = 0;
};

namespace MRASConnection {

// Starts the dial of the entry in the parameters (the phonebook and the entry name given here
// are not used); true when it started. A dial that does not start shows the dialog with
// message 352 and the error's text.
bool MarcarEntrada(const QString& sAgenda, const QString& sEntrada, const ParametrosMarcado& parametros);
// Runs the event loop until the dial reports the connected state or an error, then unhooks
// the window; true when connected without error. There is no time limit of its own: every
// dial of the layer ends.
bool EsperarConexion();
// The dial-up layer's text for an error code.
QString DameTextoErrorRas(int nCodigo);

}  // namespace MRASConnection
