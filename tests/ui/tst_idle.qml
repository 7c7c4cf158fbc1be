import QtQuick
import QtTest
import Dustoria
import Dustoria.Test

// A window left alone renders nothing. Once its ambient motion rests (Motion) and what was on
// its way has arrived, no screen keeps asking for frames: the overview before and after a scan
// and with disk access denied, every other screen, and the tray panel.
Item {
    id: top
    width: 1280
    height: 800

    TestHome {
        id: home
    }
    ScreenFixtures {
        id: fixtures
    }
    Component {
        id: windowComponent
        MainWindow {}
    }
    Component {
        id: panelComponent
        TrayPanel {}
    }
    Component {
        id: spyComponent
        SignalSpy {
            signalName: "frameSwapped"
        }
    }

    TestCase {
        id: idle
        name: "Idle"
        when: windowShown

        property int restAfter: 0

        function initTestCase() {
            restAfter = Motion.restAfter;
        }
        function init() {
            Motion.restAfter = restAfter;
            home.reset();
        }
        function cleanup() {
            Motion.restAfter = restAfter;
        }

        // Something in a few categories.
        function fillHome() {
            home.file(".cache/thumbnails/large/a.png", 41000000);
            home.file(".cache/pip/http/0/1/wheel", 82000000);
            home.file(".local/share/Trash/files/old-project.zip", 7400000);
            home.folder(".local/share/Trash/info");
            home.file("Downloads/installer.iso", 320000000, 90);
        }

        // The frames `window` renders at rest: once a whole second went by without one (what
        // was moving has arrived; a loop that never ends never gets there), those of the next
        // second.
        function framesAtRest(window) {
            const spy = createTemporaryObject(spyComponent, idle, { target: window });
            let quiet = false;
            for (let second = 0; second < 30 && !quiet; ++second) {
                const seen = spy.count;
                wait(1000);
                quiet = spy.count === seen;
            }
            verify(quiet, "the window kept rendering for 30 s");
            spy.clear();
            wait(1000);
            return spy.count;
        }

        function test_windowAtRest_data() {
            return [
                { tag: "overview before a scan", selection: "overview", scan: false },
                { tag: "overview after a scan", selection: "overview", scan: true },
                { tag: "overview, disk access denied", selection: "overview", scan: true,
                  denied: true },
                { tag: "category", selection: "User Caches", scan: true },
                { tag: "schedule", selection: "schedule", scan: true },
                { tag: "developer tools", selection: "devTools", scan: true },
                { tag: "permissions", selection: "permissions", scan: true },
                { tag: "kept", selection: "kept", scan: true },
                { tag: "history", selection: "history", scan: true }
            ];
        }
        function test_windowAtRest(data) {
            fillHome();
            if (data.scan)
                verify(home.scanAndWait());
            if (data.denied)
                home.setFullDiskAccess("denied");
            const window = createTemporaryObject(windowComponent, top, home.windowProperties({
                toolShell: fixtures.toolShell,
                visible: true
            }));
            verify(window);
            home.navigation.selection = data.selection;
            waitForRendering(window.contentItem, 3000);
            verify(findChild(window.contentItem, "rootView").currentScreen);
            Motion.restAfter = 0;
            verify(!Motion.ambient);
            compare(framesAtRest(window), 0);
        }

        function test_panelAtRest_data() {
            return [
                { tag: "before a scan", scan: false },
                { tag: "after a scan", scan: true },
                { tag: "disk access denied", scan: true, denied: true }
            ];
        }
        function test_panelAtRest(data) {
            fillHome();
            if (data.scan)
                verify(home.scanAndWait());
            if (data.denied)
                home.setFullDiskAccess("denied");
            const panel = createTemporaryObject(panelComponent, top, {
                store: home.scanStore, schedule: home.scheduleStore,
                navigation: home.navigation, permissions: home.permissions,
                trayHost: home.trayHost, homeSpace: home.homeSpace
            });
            verify(panel);
            waitForRendering(panel, 3000);
            Motion.restAfter = 0;
            compare(framesAtRest(panel.Window.window), 0);
        }
    }
}
