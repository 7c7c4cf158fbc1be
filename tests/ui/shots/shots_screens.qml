import QtQuick
import QtTest
import Dustoria
import Dustoria.Test

// Screenshots of the schedule and developer tools screens in the main window, written to the
// working directory. Not a test: scripts/screenshots.sh runs it by hand.
Item {
    id: top
    width: 1100
    height: 760

    TestHome {
        id: home
    }
    ScreenFixtures {
        id: fixtures
    }
    Component {
        id: root
        RootView {
            width: top.width
            height: top.height
        }
    }

    TestCase {
        name: "ScreenShots"
        when: windowShown

        property var window

        function show(schedule, selection) {
            window = createTemporaryObject(root, top, {
                scanStore: home.scanStore,
                scheduleStore: schedule
            });
            schedule.attach(home.scanStore);
            home.scanStore.selection = selection;
            wait(900);
        }
        function save(name) {
            waitForRendering(window);
            grabImage(window).save(name + ".png");
        }
        function screen() {
            return window.currentScreen;
        }
        function find(name, within) {
            return findChild(within || screen(), name);
        }

        function test_1_schedulePaused() {
            home.reset();
            show(home.scheduleStore, "schedule");
            save("schedule-paused");
        }

        function test_2_scheduleActive() {
            home.reset();
            const config = '{"enabled":true,"frequency":"weekly","hour":3,"minute":30,"weekday":1,'
                         + '"includedCategories":["User Caches","User Logs","Trash","Xcode DerivedData","pip Cache"]}';
            const store = fixtures.scheduleStoreWith(config, fixtures.runDocument(2 * 86400, 3.4e9, 127, 3));
            show(store, "schedule");
            save("schedule-active");
            // While a run is under way.
            home.files(".cache/demo", 400, 4096);
            let shot = false;
            const grab = () => {
                if (store.isRunning && !shot) {
                    shot = true;
                    grabImage(window).save("schedule-running.png");
                }
            };
            store.isRunningChanged.connect(grab);
            store.runNow();
            tryVerify(() => shot, 10000);
            tryVerify(() => !store.isRunning, 20000);
            store.isRunningChanged.disconnect(grab);
            const daily = Object.assign({}, store.config, { frequency: "daily" });
            store.applyConfig(daily);
            wait(700);
            save("schedule-daily-after-run");
        }

        function test_3_devTools() {
            home.reset();
            fixtures.installTools({
                docker: 'case "$2" in df) cat <<EOF\n'
                    + 'TYPE            TOTAL     ACTIVE    SIZE      RECLAIMABLE\n'
                    + 'Images          12        3         8.41GB    6.02GB (71%)\n'
                    + 'Containers      5         2         311MB     210MB (67%)\n'
                    + 'Local Volumes   4         1         1.2GB     845MB (70%)\n'
                    + 'Build Cache     58        0         2.3GB     2.3GB\n'
                    + 'Total reclaimable space: 9.37GB\nEOF\n;; *) echo done;; esac'
            });
            show(home.scheduleStore, "devTools");
            tryVerify(() => find("toolCard_homebrew").status === "notInstalled", 20000);
            save("devtools-detected");
            mouseClick(find("checkButton", find("toolCard_docker")));
            tryVerify(() => find("toolCard_docker").status === "idle", 20000);
            mouseClick(find("outputDisclosure", find("toolCard_docker")));
            mouseClick(find("copyButton", find("toolCard_npkill")));
            wait(500);
            save("devtools-checked");
            mouseClick(find("cleanButton", find("toolCard_docker")));
            wait(500);
            save("devtools-confirm");
            keyClick(Qt.Key_Escape);
        }

        function test_4_devToolsRunning() {
            home.reset();
            fixtures.installTools({
                docker: 'while [ ! -e "$HOME/release" ]; do sleep 0.1; done',
                brew: 'echo "Error: no permission to write /home/linuxbrew" >&2; exit 1'
            });
            show(home.scheduleStore, "devTools");
            tryVerify(() => find("toolCard_homebrew").status === "installed", 20000);
            mouseClick(find("checkButton", find("toolCard_homebrew")));
            tryVerify(() => find("toolCard_homebrew").output.indexOf("[stderr]") >= 0, 20000);
            mouseClick(find("outputDisclosure", find("toolCard_homebrew")));
            mouseClick(find("checkButton", find("toolCard_docker")));
            wait(700);
            save("devtools-running-and-failed");
            fixtures.touch("release");
            tryVerify(() => find("toolCard_docker").status === "idle", 20000);
        }
    }
}
