import QtQuick
import QtTest
import Dustoria
import Dustoria.Test

// The main window's keys, over a temporary home: Ctrl+Q quits, Ctrl+W closes the window,
// F5 scans again (not while a scan runs). And what it loads after its first frame.
Item {
    id: top
    width: 400
    height: 300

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
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        name: "MainWindow"
        when: windowShown

        function init() {
            home.reset();
            // Qt's shader cache would show up as User Caches; a plain file keeps it out.
            home.file(".cache", 0);
        }

        function openWindow() {
            const window = createTemporaryObject(windowComponent, top, home.windowProperties({
                toolShell: fixtures.toolShell,
                visible: true
            }));
            verify(window);
            window.requestActivate();
            tryCompare(window, "active", true, 5000);
            return window;
        }

        function test_keys_data() {
            return [
                { tag: "Ctrl+Q quits", key: Qt.Key_Q, modifiers: Qt.ControlModifier,
                  quits: 1, closes: false, scans: false },
                { tag: "Ctrl+W closes the window", key: Qt.Key_W, modifiers: Qt.ControlModifier,
                  quits: 0, closes: true, scans: false },
                { tag: "F5 scans", key: Qt.Key_F5, modifiers: Qt.NoModifier,
                  quits: 0, closes: false, scans: true }
            ];
        }
        function test_keys(data) {
            const window = openWindow();
            const quits = spyComponent.createObject(window, { target: home.trayHost,
                                                              signalName: "quitRequested" });
            const scans = spyComponent.createObject(window, { target: home.scanStore,
                                                              signalName: "isScanningChanged" });
            keyClick(data.key, data.modifiers);
            compare(quits.count, data.quits);
            compare(window.visible, !data.closes);
            if (!data.scans) {
                compare(scans.count, 0);
            } else {
                tryVerify(() => scans.count > 0, 5000);
                tryCompare(home.scanStore, "isScanning", false, 30000);
                // While a scan runs, F5 starts no second one.
                home.file(".ollama/models/manifests/registry.ollama.ai/library/llama3/latest", 1000);
                home.holdListing(".ollama/models/manifests");
                keyClick(Qt.Key_F5);
                tryVerify(() => home.scanStore.isScanning, 5000);
                const before = scans.count;
                keyClick(Qt.Key_F5);
                compare(scans.count, before);
                home.releaseListing();
                tryCompare(home.scanStore, "isScanning", false, 30000);
            }
        }

        // The category screen's QML is loaded in the background, but only once the window's
        // first frame is on screen: nothing before it, however long it takes.
        function test_categoryScreenLoadsAfterFirstFrame() {
            const window = createTemporaryObject(windowComponent, top, home.windowProperties({
                toolShell: fixtures.toolShell,
                visible: false
            }));
            verify(window);
            const root = findChild(window.contentItem, "rootView");
            wait(500);
            compare(root.screenComponents["CategoryDetailView"], undefined);
            const frames = spyComponent.createObject(window, { target: window,
                                                               signalName: "frameSwapped" });
            window.visible = true;
            tryVerify(() => frames.count > 0, 5000);
            tryVerify(() => root.screenComponents["CategoryDetailView"] !== undefined, 5000);
        }
    }
}
