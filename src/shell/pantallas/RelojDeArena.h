// The hourglass pointer while a screen works, and given the screen, that screen disabled; both
// come back however the work ends.
#pragma once

class QWidget;

class RelojDeArena {
public:
    RelojDeArena() : RelojDeArena(nullptr) {}
    explicit RelojDeArena(QWidget* pantalla);
    ~RelojDeArena();
    RelojDeArena(const RelojDeArena&) = delete;
    RelojDeArena& operator=(const RelojDeArena&) = delete;

private:
    QWidget* pantalla_;
    // Without a widget application (the administration's runs from a test) there is no pointer.
    bool cursor_ = false;
};
