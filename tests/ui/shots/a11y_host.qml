import QtQuick
import QtQuick.Controls
import QtTest
import Dustoria
import Dustoria.Test

// Hosts the main window on the schedule screen for scripts/a11y-check.sh, which walks the
// accessibility tree over AT-SPI. Two extra buttons let the script move on to the developer
// tools screen and end the run. Not a test: it waits for the script.
Item {
    id: top
    width: 1100
    height: 800

    TestHome {
        id: home
    }
    ScreenFixtures {
        id: fixtures
    }
    property bool finished: false

    RootView {
        id: root
        y: 40
        width: top.width
        height: top.height - 40
        scanStore: home.scanStore
        scheduleStore: home.scheduleStore
    }
    Row {
        spacing: 8
        Button {
            text: "Host: developer tools"
            Accessible.name: text
            onClicked: home.scanStore.selection = "devTools"
            Accessible.onPressAction: clicked()
        }
        Button {
            text: "Host: finish"
            Accessible.name: text
            onClicked: top.finished = true
            Accessible.onPressAction: clicked()
        }
    }

    TestCase {
        name: "AccessibilityHost"
        when: windowShown

        function test_host() {
            fixtures.installTools({
                docker: 'echo "Total reclaimable space: 1.2GB"',
                brew: 'echo "==> This operation would free approximately 80MB of disk space."'
            });
            home.scheduleStore.attach(home.scanStore);
            home.scanStore.selection = "schedule";
            tryVerify(() => top.finished, 120000);
        }
    }
}
