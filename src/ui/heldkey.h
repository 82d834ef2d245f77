// Tells a key's repeats from its presses. The toolkit marks a repeat, but on
// X11 a repeat comes as a release and a press at one moment, and a busy
// toolkit may take them for the user's own: a press with the time of the
// key's last release is a repeat as well.
#pragma once

#include <QKeyEvent>

class HeldKey {
public:
    explicit HeldKey(int key) : key_(key) {}

    // Fed every key release; true for a press of the key that is a repeat.
    void released(const QKeyEvent* event) {
        if (event->key() == key_)
            releasedat_ = event->timestamp();
    }
    bool repeated(const QKeyEvent* event) const {
        return event->isAutoRepeat() || (event->timestamp() != 0 && event->timestamp() == releasedat_);
    }

private:
    int key_;
    quint64 releasedat_ = 0;
};
