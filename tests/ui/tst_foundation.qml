import QtQuick
import QtTest
import Dustoria
import Dustoria.Test

// The shared pieces every screen builds on: springs as Qt Quick plays them, the ambient
// background, the singletons, and the shell over real stores in a temporary home.
TestCase {
    id: testCase
    name: "Foundation"
    width: 1100
    height: 720
    visible: true
    when: windowShown

    TestHome { id: home }

    Component {
        id: springHost
        Item {
            id: host
            property real value: 0
            property real peak: 0
            property alias animation: anim
            property var spring
            onValueChanged: peak = Math.max(peak, value)
            Spring { id: anim; target: host; property: "value"; from: 0; to: 100; spring: host.spring }
        }
    }

    function test_springPlaysItsCurve_data() {
        return [
            { tag: "smooth never overshoots", spring: Theme.smooth, overshoots: false },
            { tag: "pop overshoots", spring: Theme.pop, overshoots: true },
            { tag: "snap overshoots slightly", spring: Theme.snap, overshoots: true },
        ]
    }

    function test_springPlaysItsCurve(data) {
        const host = createTemporaryObject(springHost, testCase, { spring: data.spring })
        host.animation.start()
        tryCompare(host.animation, "running", false, 3000)
        compare(host.value, 100)
        if (data.overshoots)
            verify(host.peak > 100.2, "peak " + host.peak)
        else
            verify(host.peak <= 100, "peak " + host.peak)
        // The duration is the spring's settling time, longer for a softer spring.
        verify(host.animation.duration > 200 && host.animation.duration < 1500)
    }

    Component {
        id: ambient
        AmbientBackground { width: 800; height: 600 }
    }

    function test_ambientGlows() {
        const restAfter = Motion.restAfter
        Motion.wake()
        const bg = createTemporaryObject(ambient, testCase, { accent: Theme.accentBlue })
        const top = findChild(bg, "topGlow"), bottom = findChild(bg, "bottomGlow")
        compare(top.strength, 0.22)
        compare(bottom.strength, 0.14)
        // The drift runs; a new accent only retints, the drift goes on from where it is.
        tryVerify(() => bg.phase > 0.01, 2000)
        const phaseBefore = bg.phase
        bg.accent = Theme.warningOrange
        verify(bg.phase >= phaseBefore)
        tryCompare(top, "tint", Theme.warningOrange, 2000)

        // At rest the glows hold still; the window used again, they drift on from there.
        Motion.restAfter = 0
        verify(!Motion.ambient)
        const held = bg.phase
        wait(300)
        compare(bg.phase, held)
        Motion.restAfter = restAfter
        verify(!Motion.ambient)
        mouseMove(testCase, 20, 20)
        verify(Motion.ambient)
        tryVerify(() => bg.phase !== held, 2000)
        verify(Math.abs(bg.phase - held) < 0.1, bg.phase + " after " + held)
    }

    // What wakes the ambient motion: any input to a window (the test's window here), unless it
    // is given no time to play. (A move must end somewhere new: Qt drops one that does not.)
    function test_inputWakesMotion_data() {
        return [
            { tag: "pointer moved", input: n => mouseMove(testCase, 30 + n, 30) },
            { tag: "click", input: n => mouseClick(testCase, 40 + n, 40) },
            { tag: "wheel", input: n => mouseWheel(testCase, 40 + n, 40, 0, -120) },
            { tag: "key", input: n => keyClick(Qt.Key_Shift) },
        ]
    }
    function test_inputWakesMotion(data) {
        const restAfter = Motion.restAfter
        Motion.restAfter = 0
        verify(!Motion.ambient)
        data.input(0)
        verify(!Motion.ambient)
        Motion.restAfter = restAfter
        verify(!Motion.ambient)
        data.input(1)
        verify(Motion.ambient)
    }

    function test_singletons() {
        compare(Catalogue.count, 13)
        // Linux has no place for Xcode's two categories.
        compare(home.scanStore.categories.count, 11)
        compare(Catalogue.shownTitles.length, 11)
        verify(Catalogue.shownTitles.indexOf("Xcode DerivedData") < 0)
        compare(Catalogue.title(0), "User Caches")
        compare(Catalogue.title(12), "JetBrains Caches")
        compare(Catalogue.indexOf("pip Cache"), 8)
        compare(Catalogue.indexOf("pip cache"), -1)
        compare(Catalogue.groups.map(g => g.title), ["MAINTENANCE", "DEVELOPER"])
        compare(Catalogue.groups[1].categories[0], 7)
        compare(Format.byteCount(0), "0 bytes")
        compare(Format.byteCount(1), "1 byte")
        compare(Format.itemCount(1), "1 item")
        compare(Format.itemCount(0), "0 items")
        compare(Format.relativeDate(null), "")
        verify(SupportLink.url.startsWith("https://"))
        compare(SupportLink.threshold, 5368709120)
    }

    function test_desktopHandOffIsRecorded() {
        home.clearDesktop()
        Desktop.openUrl("https://example.org/page")
        compare(home.openedUrls, ["https://example.org/page"])
    }

    Component {
        id: rootView
        RootView { width: 1100; height: 720 }
    }

    function test_shellStartsOnOverview() {
        home.reset()
        const root = createTemporaryObject(rootView, testCase,
                                           home.windowProperties())
        verify(root)
        compare(root.currentScreenName, "DashboardView")
        compare(root.ambientAccent, Theme.accentBlue)
        const sidebar = findChild(root, "sidebar")
        verify(sidebar)
        compare(findChild(root, "sidebarScanButton").text, "Scan disk")
    }
}
