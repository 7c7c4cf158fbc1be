#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// Whether the windows' ambient motion plays: the background's drift, the gauge's glint and the
// pulses that mark a state rather than work under way. It plays while someone uses the program
// and comes to rest `restAfter` milliseconds after the last input to any of its windows (the
// pointer moved, a key, a click or the wheel, a window shown or activated), so that a window
// left open renders no frames and costs no CPU. What shows work under way (a scan, a cleanup, a
// tool running) does not ask: it moves for as long as the work runs. With `restAfter` 0 the
// ambient motion never plays.
class Motion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool ambient READ ambient NOTIFY ambientChanged)
    Q_PROPERTY(int restAfter READ restAfter WRITE setRestAfter NOTIFY restAfterChanged)

public:
    explicit Motion(QObject* parent = nullptr);
    ~Motion() override;

    bool ambient() const { return m_ambient; }
    int restAfter() const { return m_restAfter; }
    void setRestAfter(int ms);

    // Plays the ambient motion again, as an input does.
    Q_INVOKABLE void wake();

signals:
    void ambientChanged();
    void restAfterChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void settle();

    int m_restAfter = 15000;
    bool m_ambient = false;
    QElapsedTimer m_sinceInput;
    QTimer m_rest;
};
