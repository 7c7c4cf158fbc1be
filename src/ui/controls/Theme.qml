pragma Singleton
import QtQuick

// The shared look: springs, palette, gradients and the fills that stand in for the
// translucent materials.
QtObject {
    // Springs: response (s) and damping fraction. Animate with Spring { spring: Theme.pop }.
    readonly property var pop: ({ response: 0.45, dampingFraction: 0.78 })
    readonly property var smooth: ({ response: 0.35, dampingFraction: 1.0 })
    readonly property var snap: ({ response: 0.25, dampingFraction: 0.85 })

    function spring(response, dampingFraction) {
        return { response: response, dampingFraction: dampingFraction }
    }

    // Palette (sRGB, full opacity).
    readonly property color accentBlue: Qt.rgba(0.36, 0.62, 1.0, 1)
    readonly property color accentViolet: Qt.rgba(0.66, 0.45, 1.0, 1)
    readonly property color accentTeal: Qt.rgba(0.30, 0.79, 0.78, 1)
    readonly property color successGreen: Qt.rgba(0.36, 0.85, 0.55, 1)
    readonly property color warningOrange: Qt.rgba(0.95, 0.55, 0.30, 1)
    readonly property color neutralGray: Qt.rgba(0.55, 0.55, 0.55, 1)
    readonly property color supportGold: Qt.rgba(1.0, 0.78, 0.20, 1)
    readonly property color dangerRed: Qt.rgba(0.95, 0.34, 0.34, 1)
    readonly property color dangerOrange: Qt.rgba(0.96, 0.50, 0.30, 1)
    readonly property color deepBlue: Qt.rgba(0.13, 0.50, 0.96, 1)

    // Two-stop gradients as [from, to]; GradientFill draws them.
    readonly property var brandGradient: [accentBlue, accentViolet]
    readonly property var scheduleGradient: [accentTeal, accentBlue]
    readonly property var supportGradient: [supportGold, warningOrange]
    readonly property var dangerGradient: [dangerRed, dangerOrange]
    readonly property var toolsGradient: [deepBlue, accentViolet]

    // Semantic colours of the dark scheme.
    readonly property color windowBackground: "#1e1e21"
    readonly property color textPrimary: "#f2f2f4"
    readonly property color textSecondary: Qt.rgba(0.92, 0.92, 0.96, 0.6)
    readonly property color textTertiary: Qt.rgba(0.92, 0.92, 0.96, 0.42) // where an item lies, beside its name
    readonly property color background: windowBackground
    // Named system colours (dark variants).
    readonly property color systemBlue: "#0a84ff"
    readonly property color systemGreen: "#30d158"
    readonly property color systemOrange: "#ff9f0a"
    readonly property color systemPink: "#ff375f"
    readonly property color systemRed: "#ff453a"
    readonly property color systemPurple: "#bf5af2"

    // Keyboard focus: the ring every control draws (FocusRing), a light line inside it.
    readonly property color focusRing: systemBlue
    readonly property color focusRingInner: Qt.rgba(1, 1, 1, 0.85)

    // Materials: translucent dark fills over the ambient background (no blur-behind in Qt).
    readonly property color regularMaterial: Qt.rgba(0.16, 0.16, 0.18, 0.72)
    readonly property color thinMaterial: Qt.rgba(0.14, 0.14, 0.16, 0.55)
    readonly property color ultraThinMaterial: Qt.rgba(0.12, 0.12, 0.14, 0.45)

    // Fonts. "Rounded" text uses the system face with tabular digits.
    readonly property string fontFamily: Qt.application.font.family
    readonly property string symbolFont: "Material Icons"

    // Type sizes (pixels, one per point of the design), smallest to largest. Write
    // `font.pixelSize: Theme.textBody`, never a number.
    readonly property int textMini: 8           // a caption in capitals beside its value
    readonly property int textTiny: 9           // capitals of labels, pills and badges
    readonly property int textCaption: 10       // section headers, captions, tags
    readonly property int textFootnote: 11      // secondary lines, sizes and counts
    readonly property int textBody: 12          // running text and most buttons
    readonly property int textCallout: 13       // row titles, primary buttons
    readonly property int textHeadline: 14      // titles of blocks and small cards
    readonly property int textSubtitle: 15      // titles of large cards
    readonly property int textTitle3: 16        // the emoji of the support prompt
    readonly property int textTitle2: 18        // emphasised figures and lines
    readonly property int textTitle1: 20        // the title of an overlay
    readonly property int textLargeTitle: 22    // screen titles, a category's size
    readonly property int textDisplay: 36       // the overview's gauge

    // Corner radii, smallest to largest. Capsules and circles use height / 2 instead.
    // Every screen keeps this margin at its sides, and its content at most this wide, centred,
    // so that a wide window does not stretch a row until its size is far from its name.
    readonly property int screenMargin: 36
    readonly property int contentMaxWidth: 960
    function contentWidth(available) { return Math.max(0, Math.min(available - 2 * screenMargin, contentMaxWidth)) }

    readonly property int radiusXS: 4           // check boxes, plain icon buttons
    readonly property int radiusS: 6            // tags, the time field, small tiles
    readonly property int radiusM: 8            // rows, chips, segments, command boxes
    readonly property int radiusL: 10           // buttons, banners, icon tiles
    readonly property int radiusXL: 14          // large tiles, dashboard cards, dialogs
    readonly property int radiusXXL: 18         // cards, panels and overlays

    function withAlpha(c, a) { return Qt.rgba(c.r, c.g, c.b, Math.min(1, c.a * a)) }
    // The colour a fraction t of the way from a to b, opacity included.
    function mix(a, b, t) {
        return Qt.rgba(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                       a.a + (b.a - a.a) * t)
    }
}
