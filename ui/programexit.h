#pragma once

#include <QObject>

namespace kraeved {

// The program's early end (a required file missing, a screen too small): whoever finds that
// the program cannot go on asks for it here; the main stage closes the windows once the
// current event is done. Asked once; later requests change nothing.
class ProgramExit : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void request()
    {
        if (m_requested)
            return;
        m_requested = true;
        Q_EMIT requested();
    }
    bool isRequested() const { return m_requested; }

Q_SIGNALS:
    void requested();

private:
    bool m_requested = false;
};

} // namespace kraeved
