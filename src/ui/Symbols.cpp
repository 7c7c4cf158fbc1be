/*
 * Translates symbol names to font ligatures through one shared hash. Both glyph() and contains()
 * look names up in table(), so a new symbol needs only a new entry there. Matching is exact and
 * case-sensitive, and a miss is reported by glyph() but not by contains().
 */
#include "Symbols.h"

#include <QDebug>

// The hash is built on the first call and lives until the process ends, so the returned reference
// stays valid. Keys must be unique, since a repeated key would keep only its last value; values
// may repeat, as "arrow.up.forward" and "arrow.up.right" both give "north_east".
const QHash<QString, QString>& Symbols::table()
{
    // Closest Material glyph for each symbol; several symbols may share one.
    static const QHash<QString, QString> map = {
        {"arrow.clockwise", "refresh"},
        {"arrow.down.circle.fill", "arrow_circle_down"},
        {"arrow.up.forward", "north_east"},
        {"arrow.up.forward.app", "open_in_new"},
        {"arrow.up.right", "north_east"},
        {"arrow.uturn.backward.circle", "undo"},
        {"brain.head.profile.fill", "psychology"},
        {"calendar", "calendar_today"},
        {"calendar.badge.clock", "event_available"},
        {"checklist", "checklist"},
        {"checkmark", "check"},
        {"checkmark.circle.fill", "check_circle"},
        {"checkmark.seal.fill", "verified"},
        {"chevron.down", "expand_more"},
        {"chevron.left.forwardslash.chevron.right", "code"},
        {"chevron.right", "chevron_right"},
        {"circle", "radio_button_unchecked"},
        {"clock", "schedule"},
        {"clock.arrow.circlepath", "history"},
        {"cpu.fill", "memory"},
        {"cube.box.fill", "view_in_ar"},
        {"cup.and.saucer.fill", "local_cafe"},
        {"doc.fill", "insert_drive_file"},
        {"doc.on.doc", "content_copy"},
        {"doc.text.fill", "description"},
        {"exclamationmark.circle.fill", "error"},
        {"exclamationmark.shield.fill", "gpp_maybe"},
        {"exclamationmark.triangle.fill", "warning"},
        {"externaldrive.fill.badge.checkmark", "sd_storage"},
        {"gear", "settings"},
        {"hammer.fill", "handyman"},
        {"hourglass", "hourglass_empty"},
        {"info.circle", "info_outline"},
        {"info.circle.fill", "info"},
        {"internaldrive", "storage"},
        {"iphone", "phone_iphone"},
        {"j.square.fill", "integration_instructions"},
        {"lock.shield.fill", "admin_panel_settings"},
        {"macwindow", "web_asset"},
        {"magnifyingglass", "search"},
        {"mug.fill", "sports_bar"},
        {"pause.fill", "pause"},
        {"pin.fill", "push_pin"},
        {"play.circle.fill", "play_circle_filled"},
        {"play.fill", "play_arrow"},
        {"power", "power_settings_new"},
        {"questionmark.circle.fill", "help"},
        {"shield.lefthalf.filled", "shield"},
        {"shippingbox.fill", "inventory_2"},
        {"snake.circle.fill", "gesture"},
        {"sparkles", "auto_awesome"},
        {"square.grid.2x2.fill", "grid_view"},
        {"square.stack.3d.up", "layers"},
        {"square.stack.3d.up.fill", "layers"},
        {"trash.fill", "delete"},
        {"tray.and.arrow.down.fill", "move_to_inbox"},
        {"tray.full.fill", "inbox"},
        {"wrench.and.screwdriver.fill", "build"},
        {"xmark", "close"},
        {"xmark.circle.fill", "cancel"},
    };
    return map;
}

// For example "trash.fill" gives "delete", while plain "trash" is not a key and gives the fallback
// with a warning.
QString Symbols::glyph(const QString& name)
{
    const auto it = table().constFind(name);
    if (it != table().constEnd())
        return it.value();
    qWarning("Symbols: no glyph for \"%s\"", qPrintable(name));
    // No table entry uses this ligature ("questionmark.circle.fill" gives "help"), so a missing
    // symbol can be told from a deliberate question mark.
    return QStringLiteral("help_outline");
}

// Tests symbol names, not ligatures: "trash.fill" is found, "delete" is not.
bool Symbols::contains(const QString& name)
{
    return table().contains(name);
}
