import QtQuick
import QtTest
import Dustoria
import Dustoria.Test

// The permissions screen over the real store and probe.
TestCase {
    id: testCase
    name: "Permissions"
    width: 1000
    height: 1000
    visible: true
    when: windowShown

    TestHome { id: home }

    Component {
        id: screenComponent
        PermissionsView { width: 900; height: 1000 }
    }

    function init() {
        home.reset()
    }

    function test_statusIsShown_data() {
        return [
            { tag: "granted", status: "granted", pill: "Granted", color: Theme.successGreen },
            { tag: "denied", status: "denied", pill: "Not granted", color: Theme.warningOrange },
            { tag: "unknown", status: "unknown", pill: "Unknown", color: Theme.neutralGray },
        ]
    }

    function test_statusIsShown(data) {
        home.setFullDiskAccess(data.status)
        const screen = createTemporaryObject(screenComponent, testCase, { scanStore: home.scanStore,
                                                                         permissions: home.permissions })
        compare(findChild(screen, "statusPillText").text, data.pill)
        compare(screen.statusColor, data.color)
        // Step 2 shows a bold "+" and no asterisks.
        const step2 = findChild(screen, "step2")
        verify(step2.text.indexOf("<b>+</b>") > 0)
        verify(step2.text.indexOf("*") < 0)
    }

    function test_bothRecheckButtonsProbeAgain_data() {
        return [ { tag: "header", button: "recheckCircle" }, { tag: "card", button: "recheckButton" } ]
    }

    function test_bothRecheckButtonsProbeAgain(data) {
        const screen = createTemporaryObject(screenComponent, testCase, { scanStore: home.scanStore,
                                                                         permissions: home.permissions })
        compare(findChild(screen, "statusPillText").text, "Unknown")
        home.setFullDiskAccess("granted", false)
        compare(home.permissions.fullDiskAccess, "unknown")
        mouseClick(findChild(screen, data.button))
        compare(home.permissions.fullDiskAccess, "granted")
        compare(findChild(screen, "statusPillText").text, "Granted")
    }

    function test_openSettingsHandsTheLinkToTheDesktop() {
        const screen = createTemporaryObject(screenComponent, testCase, { scanStore: home.scanStore,
                                                                         permissions: home.permissions })
        home.clearDesktop()
        mouseClick(findChild(screen, "openSettingsButton"))
        compare(home.openedUrls.length, 1)
        compare(home.openedUrls[0], screen.settingsUrl)
    }
}
