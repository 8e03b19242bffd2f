// Helpers shared by the files of the administration; not part of its interface.
#pragma once

class QWidget;

namespace administracion::interno {

// While it lives the screen (when there is one) is disabled and the pointer is the hourglass;
// both come back however the work ends.
class EsperaPantalla {
public:
    explicit EsperaPantalla(QWidget* pantalla);
    ~EsperaPantalla();
    EsperaPantalla(const EsperaPantalla&) = delete;
    EsperaPantalla& operator=(const EsperaPantalla&) = delete;

private:
    QWidget* pantalla_;
    bool cursor_ = false;
};

}  // namespace administracion::interno
