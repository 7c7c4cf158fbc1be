import QtQuick
import QtTest
import Dustoria
import Dustoria.Test

// The pictures of the README, from one place: the main window on each screen and the tray
// panel in each state, each rendered at its size over a synthetic home (sparse files, so the
// sizes cost no disk). Every run renders them all and checks that each shows its screen at its
// size; with DUSTORIA_SCREENSHOT_DIR set (scripts/screenshots.sh) each is also saved there as
// <name>.png.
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

    readonly property string scheduleConfig: '{"enabled":true,"frequency":"weekly","hour":3,"minute":30,"weekday":1,'
        + '"includedCategories":["User Caches","User Logs","Trash","Xcode DerivedData","pip Cache"]}'
    readonly property string dockerDf: 'case "$2" in df) cat <<EOF\n'
        + 'TYPE            TOTAL     ACTIVE    SIZE      RECLAIMABLE\n'
        + 'Images          12        3         8.41GB    6.02GB (71%)\n'
        + 'Containers      5         2         311MB     210MB (67%)\n'
        + 'Local Volumes   4         1         1.2GB     845MB (70%)\n'
        + 'Build Cache     58        0         2.3GB     2.3GB\n'
        + 'Total reclaimable space: 9.37GB\nEOF\n;; *) echo done;; esac'

    TestCase {
        id: shots
        name: "Screenshots"
        when: windowShown

        function init() {
            // The permission this system has: on Linux, the folders the scans could not read.
            home.permissionsPlatform = Qt.platform.os === "linux" ? "linux" : "macOS";
            home.reset();
        }
        function cleanup() {
            // Lets a stand-in tool that is still waiting end before its home goes.
            fixtures.touch("release");
        }

        // Something in most categories, one name longer than a row and one that is not UTF-8.
        function fillHome() {
            home.file(".cache/thumbnails/large/a.png", 412000000);
            home.file(".cache/mozilla/firefox/cache2/entries/0", 1830000000);
            home.file(".cache/fontconfig/cache-1", 2400000);
            home.file(".cache/mesa_shader_cache/index", 96000000);
            home.file(".cache/com.example.a-very-long-application-identifier-that-goes-on-and-on.helper/blob", 23000000);
            home.file(".cache/yarn-offline-mirror.tgz", 310000000);
            for (let i = 1; i <= 40; ++i)
                home.file(".cache/session-" + i + "/data", i * 1700000);
            home.file(".cache/caf%E9-latin1-name", 5100000);
            home.file(".cache/pip/http/0/1/wheel", 820000000);
            home.file(".cache/pip/selfcheck.json", 4000);
            home.file(".cache/huggingface/hub/models--bert-base/blobs/x", 2600000000);
            home.file(".cache/JetBrains/IntelliJIdea2024.1/caches/content.dat", 1400000000);
            home.file(".config/Code/CachedData/abc/chrome/js", 180000000);
            home.file(".ollama/models/manifests/registry.ollama.ai/library/llama3/latest", 4100000000);
            home.file(".var/app/org.mozilla.firefox/cache/mozilla/firefox/cache2/0", 640000000);
            home.file("snap/spotify/common/.cache/data", 290000000);
            home.file(".local/share/xorg/Xorg.0.log", 2300000, 2);
            home.file(".npm/_logs/2026-12-01T10_00_00_000Z-debug-0.log", 180000, 2);
            home.file(".local/share/Trash/files/old-project.zip", 740000000);
            home.file(".local/share/Trash/files/notes.txt", 12000);
            home.folder(".local/share/Trash/info");
            home.file("Downloads/installer-2023.iso", 3200000000, 90);
        }

        // The main window over the home's stores (or the given schedule store), on `selection`.
        function openWindow(data, selection, schedule) {
            const window = createTemporaryObject(windowComponent, top, home.windowProperties({
                scheduleStore: schedule || home.scheduleStore,
                toolShell: fixtures.toolShell,
                width: data.width,
                height: data.height,
                visible: true
            }));
            verify(window);
            home.navigation.selection = selection;
            waitForRendering(window.contentItem, 3000);
            // The pointer rests where it lights nothing up.
            mouseMove(window.contentItem, 1, 1);
            return window;
        }
        function rootOf(window) {
            return findChild(window.contentItem, "rootView");
        }
        function find(within, name) {
            const item = findChild(within, name);
            verify(item, "no " + name);
            return item;
        }

        // Renders `item`, checks its size and saves it when asked to. A state caught in flight
        // (`settled` false) is grabbed at once, before anything else can run.
        function shoot(item, name, width, height, settled) {
            if (settled !== false)
                waitForRendering(item, 3000);
            const image = grabImage(item);
            compare(image.width, width, name);
            compare(image.height, height, name);
            const dir = home.environment("DUSTORIA_SCREENSHOT_DIR");
            if (dir !== "")
                image.save(dir + "/" + name + ".png");
        }
        function shootWindow(window, data, screen) {
            const root = rootOf(window);
            compare(root.currentScreenName, screen);
            if (data.settle > 0)
                wait(data.settle);
            shoot(window.contentItem, data.tag, data.width, data.height, data.settle > 0);
        }

        function test_window_data() {
            return [
                { tag: "empty", width: 1100, height: 720, settle: 900 },
                // The smallest window and a full-HD one, for the screens whose layout changes.
                { tag: "empty-880x600", shot: "empty", width: 880, height: 600, settle: 900 },
                { tag: "empty-1920x1080", shot: "empty", width: 1920, height: 1080, settle: 900 },
                { tag: "dashboard-880x600", shot: "dashboard", width: 880, height: 600, settle: 1500 },
                { tag: "dashboard-1920x1080", shot: "dashboard", width: 1920, height: 1080, settle: 1500 },
                { tag: "category-880x600", shot: "category", width: 880, height: 600, settle: 900 },
                { tag: "category-1920x1080", shot: "category", width: 1920, height: 1080, settle: 900 },
                { tag: "permissions-880x600", shot: "permissions", width: 880, height: 600, settle: 900 },
                { tag: "permissions-1920x1080", shot: "permissions", width: 1920, height: 1080, settle: 900 },
                { tag: "completion-880x600", shot: "completion", width: 880, height: 600, settle: 1200 },
                { tag: "completion-1920x1080", shot: "completion", width: 1920, height: 1080, settle: 1200 },
                { tag: "schedule-daily-after-run-880x600", shot: "schedule-daily-after-run", width: 880, height: 600, settle: 900 },
                { tag: "schedule-daily-after-run-1920x1080", shot: "schedule-daily-after-run", width: 1920, height: 1080, settle: 900 },
                { tag: "devtools-detected-880x600", shot: "devtools-detected", width: 880, height: 600, settle: 600 },
                { tag: "devtools-detected-1920x1080", shot: "devtools-detected", width: 1920, height: 1080, settle: 600 },
                { tag: "devtools-running-and-failed-880x600", shot: "devtools-running-and-failed", width: 880, height: 600, settle: 700 },
                { tag: "history-880x600", shot: "history", width: 880, height: 600, settle: 900 },
                { tag: "history-1920x1080", shot: "history", width: 1920, height: 1080, settle: 900 },
                { tag: "schedule-paused-880x600", shot: "schedule-paused", width: 880, height: 600, settle: 900 },
                { tag: "schedule-paused-1920x1080", shot: "schedule-paused", width: 1920, height: 1080, settle: 900 },
                { tag: "dashboard", width: 1100, height: 720, settle: 1500 },
                { tag: "category", width: 1100, height: 720, settle: 900 },
                { tag: "permissions", width: 1100, height: 720, settle: 900 },
                { tag: "selection", width: 1100, height: 720, settle: 1500 },
                { tag: "completion", width: 1100, height: 720, settle: 1200 },
                { tag: "schedule-paused", width: 1100, height: 720, settle: 900 },
                { tag: "history", width: 1100, height: 720, settle: 900 },
                { tag: "schedule-active", width: 1100, height: 720, settle: 900 },
                { tag: "schedule-running", width: 1100, height: 720, settle: 0 },
                { tag: "schedule-daily-after-run", width: 1100, height: 720, settle: 900 },
                { tag: "devtools-detected", width: 1100, height: 720, settle: 600 },
                { tag: "devtools-checked", width: 1100, height: 720, settle: 600 },
                { tag: "devtools-confirm", width: 1100, height: 720, settle: 600 },
                { tag: "devtools-running-and-failed", width: 1100, height: 720, settle: 700 }
            ];
        }
        function test_window(data) {
            fillHome();
            switch (data.shot || data.tag) {
            case "empty":
                return shootWindow(openWindow(data, "overview"), data, "DashboardView");
            case "dashboard":
                verify(home.scanAndWait());
                return shootWindow(openWindow(data, "overview"), data, "DashboardView");
            case "category":
                verify(home.scanAndWait());
                return shootWindow(openWindow(data, "User Caches"), data, "CategoryDetailView");
            case "permissions":
                verify(home.scanAndWait());
                if (home.permissionsPlatform === "linux") {
                    // What a command run with sudo leaves behind.
                    home.folder(".npm/_cacache");
                    home.recordUnreadable([".npm/_cacache"]);
                }
                return shootWindow(openWindow(data, "permissions"), data, "PermissionsView");
            case "selection":
            case "completion": {
                verify(home.scanAndWait());
                // Two categories, over 5 GiB together: the report offers the support link.
                home.scanStore.selectAllEverywhere(false);
                home.scanStore.selectAll(Catalogue.indexOf("Old Downloads"), true);
                home.scanStore.selectAll(Catalogue.indexOf("Ollama Models"), true);
                const window = openWindow(data, "overview");
                if ((data.shot || data.tag) === "completion") {
                    home.scanStore.cleanSelected();
                    tryVerify(() => find(window.contentItem, "completionLoader").item !== null, 5000);
                }
                return shootWindow(window, data, "DashboardView");
            }
            case "schedule-paused":
                return shootWindow(openWindow(data, "schedule"), data, "ScheduleView");
            case "history": {
                // Four months of cleanups: moved and deleted for good, the free space after
                // each, one never measured.
                const days = [120, 112, 98, 91, 77, 70, 63, 49, 42, 35, 28, 21, 14, 7, 2];
                for (let i = 0; i < days.length; ++i) {
                    const moved = [2.1e9, 0.8e9, 3.4e9, 1.2e9, 0.4e9][i % 5] * (1 + (i % 3) * 0.3);
                    const erased = i % 4 === 1 ? 0.6e9 : i % 4 === 3 ? 1.4e9 : 0;
                    const free = i === 9 ? -1 : 38e9 + i * 0.9e9 - (i % 3) * 2.2e9;
                    home.recordCleanup(moved, erased, free, days[i]);
                }
                const window = openWindow(data, "history");
                tryCompare(home.historyModel, "count", days.length);
                return shootWindow(window, data, "HistoryView");
            }
            case "schedule-active":
            case "schedule-running":
            case "schedule-daily-after-run":
                return shootSchedule(data);
            default:
                return shootTools(data);
            }
        }

        function shootSchedule(data) {
            const kind = data.shot || data.tag;
            const store = fixtures.scheduleStoreWith(top.scheduleConfig,
                                                     fixtures.runDocument(2 * 86400, 3.4e9, 127, 3));
            const window = openWindow(data, "schedule", store);
            store.attach(home.scanStore);
            if (kind === "schedule-active")
                return shootWindow(window, data, "ScheduleView");
            // A run with enough to clean that it is caught under way.
            home.files(".cache/demo", 400, 4096);
            wait(900);
            let caught = false;
            const catchRun = () => {
                if (store.isRunning && !caught) {
                    caught = true;
                    if (kind === "schedule-running")
                        shootWindow(window, data, "ScheduleView");
                }
            };
            store.isRunningChanged.connect(catchRun);
            store.runNow();
            tryVerify(() => caught, 10000);
            tryVerify(() => !store.isRunning, 20000);
            store.isRunningChanged.disconnect(catchRun);
            if (kind === "schedule-daily-after-run") {
                store.applyConfig(Object.assign({}, store.config, { frequency: "daily" }));
                shootWindow(window, data, "ScheduleView");
            }
        }

        function shootTools(data) {
            const kind = data.shot || data.tag;
            const failing = kind === "devtools-running-and-failed";
            fixtures.installTools(failing ? {
                docker: 'while [ ! -e "$HOME/release" ] && [ -d "$HOME" ]; do sleep 0.1; done',
                brew: 'echo "Error: no permission to write /home/linuxbrew" >&2; exit 1'
            } : { docker: top.dockerDf });
            const window = openWindow(data, "devTools");
            const screen = () => rootOf(window).currentScreen;
            const card = name => find(screen(), "toolCard_" + name);
            if (failing) {
                tryVerify(() => card("homebrew").status === "installed", 20000);
                mouseClick(find(card("homebrew"), "checkButton"));
                tryVerify(() => card("homebrew").output.indexOf("[stderr]") >= 0, 20000);
                mouseClick(find(card("homebrew"), "outputDisclosure"));
                mouseClick(find(card("docker"), "checkButton"));
                return shootWindow(window, data, "DevToolsView");
            }
            tryVerify(() => card("homebrew").status === "notInstalled", 20000);
            if (kind === "devtools-detected")
                return shootWindow(window, data, "DevToolsView");
            mouseClick(find(card("docker"), "checkButton"));
            tryVerify(() => card("docker").status === "idle", 20000);
            mouseClick(find(card("docker"), "outputDisclosure"));
            mouseClick(find(card("npkill"), "copyButton"));
            if (kind === "devtools-confirm") {
                mouseClick(find(card("docker"), "cleanButton"));
                tryCompare(find(card("docker"), "confirmDialog"), "opened", true);
            }
            shootWindow(window, data, "DevToolsView");
            if (data.tag === "devtools-confirm")
                keyClick(Qt.Key_Escape);
        }

        // The panel in the states the README shows. Its width is fixed; its height is what its
        // content needs.
        function test_panel_data() {
            return [
                { tag: "panel-before-scan" },
                { tag: "panel-empty-scan" },
                { tag: "panel-results" },
                { tag: "panel-results-light", light: true },
                { tag: "panel-scanning" },
                { tag: "panel-recorded-run" }
            ];
        }
        function test_panel(data) {
            // A plain file where the caches would be keeps the cache categories empty (Qt
            // writes its shader cache under ~/.cache).
            home.file(".cache", 0);
            // The panel follows the desktop's scheme; the pictures show each one on purpose.
            PanelTheme.dark = !data.light;
            if (data.tag !== "panel-before-scan" && data.tag !== "panel-empty-scan") {
                home.file(".local/share/Trash/files/old-video.bin", 8000);
                home.file(".var/app/org.example.App/cache/blob.bin", 5000);
                home.file(".ollama/models/manifests/registry.ollama.ai/library/tiny/latest", 5000);
                home.file(".config/Code/CachedData/data.bin", 100);
            }
            if (data.tag === "panel-recorded-run") {
                home.scheduleStore.applyConfig({ enabled: true, includedCategories: ["Ollama Models"] });
                home.scheduleStore.attach(home.scanStore);
            }
            const panel = createTemporaryObject(panelComponent, top, {
                store: home.scanStore,
                schedule: home.scheduleStore,
                navigation: home.navigation,
                permissions: home.permissions,
                trayHost: home.trayHost,
                homeSpace: home.homeSpace
            });
            verify(panel);
            const shootPanel = () => {
                wait(700);
                shoot(panel, data.tag, 320, panel.implicitHeight);
            };
            switch (data.tag) {
            case "panel-before-scan":
                return shootPanel();
            case "panel-empty-scan":
            case "panel-results":
            case "panel-results-light":
                verify(home.scanAndWait());
                return shootPanel();
            case "panel-scanning":
                // Caught with the first categories found and Ollama Models under way.
                home.holdListing(".ollama/models/manifests");
                home.scanStore.startScan();
                tryCompare(find(panel, "subtitle"), "text", "Scanning Ollama Models\u2026", 20000);
                shootPanel();
                verify(home.scanStore.isScanning);
                home.releaseListing();
                return tryVerify(() => !home.scanStore.isScanning, 30000);
            case "panel-recorded-run":
                home.scheduleStore.runNow();
                tryVerify(() => !!home.scheduleStore.lastRun && !home.scheduleStore.isRunning, 30000);
                return shootPanel();
            }
        }
    }
}
