// The platform's standard message box as the FTP clients use it; tests replace it.
#pragma once

#include <QString>

#include <functional>

namespace transmision {

// The text with an OK button.
void MsgBox(const QString& texto, const QString& titulo = {});
// The text with a question icon and the buttons Yes and No; true for Yes.
bool MsgBoxSiNo(const QString& texto, const QString& titulo);

struct CajaEstandar {
    std::function<void(const QString& texto, const QString& titulo)> aviso;
    std::function<bool(const QString& texto, const QString& titulo)> pregunta;
};
// Replaces the boxes; empty functions restore the real ones.
void FijarCajaEstandar(CajaEstandar caja);

}  // namespace transmision
