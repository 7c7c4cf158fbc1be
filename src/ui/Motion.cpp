#include "Motion.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>

Motion::Motion(QObject* parent) : QObject(parent)
{
    m_rest.setSingleShot(true);
    connect(&m_rest, &QTimer::timeout, this, &Motion::settle);
    if (auto* app = QCoreApplication::instance())
        app->installEventFilter(this);
    // Made with the first window that shows it: that window was just opened.
    wake();
}

Motion::~Motion()
{
    if (auto* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

void Motion::setRestAfter(int ms)
{
    ms = std::max(0, ms);
    if (ms == m_restAfter)
        return;
    m_restAfter = ms;
    emit restAfterChanged();
    settle();
}

void Motion::wake()
{
    m_sinceInput.start();
    if (m_restAfter == 0)
        return;
    if (!m_ambient) {
        m_ambient = true;
        emit ambientChanged();
    }
    // Inputs only move the mark: the one timer, when it fires, waits again for what is left.
    if (!m_rest.isActive())
        m_rest.start(m_restAfter);
}

void Motion::settle()
{
    const qint64 left = m_restAfter - m_sinceInput.elapsed();
    if (left > 0) {
        m_rest.start(static_cast<int>(left));
        return;
    }
    m_rest.stop();
    if (m_ambient) {
        m_ambient = false;
        emit ambientChanged();
    }
}

bool Motion::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
    case QEvent::FocusIn:
    case QEvent::Show:
        // Each reaches a window first, then again the items it is delivered to.
        if (watched->isWindowType())
            wake();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
