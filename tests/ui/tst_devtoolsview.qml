import QtQuick
import QtTest
import Dustoria
import Dustoria.Test

// The developer tools screen with stand-in docker and brew programs in a temporary home.
Item {
    id: top
    width: 1000
    height: 1400

    TestHome {
        id: home
    }
    ScreenFixtures {
        id: fixtures
    }
    Component {
        id: window
        RootView {
            width: top.width
            height: top.height
        }
    }
    Component {
        id: stateChanges
        SignalSpy { signalName: "statesChanged" }
    }
    Component {
        id: screen
        DevToolsView {
            width: top.width
            height: top.height
        }
    }

    // Report texts in the tools' own words.
    readonly property string dockerDf: 'cat <<EOF\nTYPE            TOTAL     ACTIVE    SIZE      RECLAIMABLE\n'
        + 'Images          5         2         3.2GB     2.1GB (65%)\n'
        + '  Total reclaimable space:   2.4GB  \nEOF'
    readonly property string brewDryRun: 'echo "Would remove: /home/u/.cache/Homebrew/wget--1.21.bottle.tar.gz (1.2MB)"\n'
        + 'echo "==> This operation would free approximately 1.2MB of disk space."'

    // flatpak's listings to a pipe: one user runtime that no application uses.
    readonly property string flatpakTool: 'case "$1" in\n'
        + 'list) [ "$2" = --user ] && printf "org.gnome.Platform/x86_64/44\\torg.gnome.Platform/x86_64/44\\t372.9 MB\\n" ;;\n'
        + 'uninstall) echo "$*" > "$HOME/uninstalled"; echo "Uninstalling" ;;\n'
        + 'esac\nexit 0'

    TestCase {
        name: "DevToolsView"
        when: windowShown

        property var view

        function init() {
            home.reset();
        }
        function cleanup() {
            // Lets commands still in flight end before the home goes.
            fixtures.touch("release");
        }

        // Installs the stand-ins ({name: script}) and shows the screen; waits for all the probes.
        function open(tools, settle) {
            fixtures.installTools(tools);
            view = createTemporaryObject(screen, top, { scanStore: home.scanStore,
                                                       toolShell: fixtures.toolShell });
            verify(view);
            if (settle !== false) {
                tryVerify(() => card("docker").status !== "checking"
                          && card("docker").status !== "unknown"
                          && card("homebrew").status !== "checking"
                          && card("homebrew").status !== "unknown", 20000);
                settleSystemTools();
            }
            return view;
        }
        function card(tool) {
            const item = findChild(view, "toolCard_" + tool);
            verify(item, "no card for " + tool);
            return item;
        }
        function inCard(tool, name) {
            const item = findChild(card(tool), name);
            verify(item, "no " + name + " in " + tool);
            return item;
        }
        function pill(tool) {
            return inCard(tool, "pillText").text;
        }

        // Right after the screen opens docker is being probed while Homebrew waits its turn.
        function test_probeOrder() {
            open({ docker: "exit 0", brew: "exit 0" }, false);
            compare(pill("docker"), "CHECKING…");
            compare(pill("homebrew"), "UNKNOWN");
            tryCompare(inCard("homebrew", "pillText"), "text", "INSTALLED", 20000);
            compare(pill("docker"), "INSTALLED");
        }

        function test_detection_data() {
            return [
                { tag: "neither installed", tools: {}, docker: false, brew: false },
                { tag: "docker only", tools: { docker: "exit 0" }, docker: true, brew: false },
                { tag: "both installed", tools: { docker: "exit 0", brew: "exit 0" }, docker: true,
                  brew: true }
            ];
        }
        // Installed tools offer both buttons; a missing one says so and offers none. The
        // recommendation cards are the same either way.
        function test_detection(data) {
            open(data.tools);
            const expect = { docker: data.docker, homebrew: data.brew };
            for (const tool in expect) {
                const installed = expect[tool];
                compare(pill(tool), installed ? "INSTALLED" : "NOT INSTALLED");
                compare(inCard(tool, "notInstalledText").visible, !installed);
                compare(inCard(tool, "checkButton").visible, installed);
                compare(inCard(tool, "cleanButton").visible, installed);
                if (installed) {
                    verify(inCard(tool, "checkButton").enabled);
                    verify(inCard(tool, "cleanButton").enabled);
                }
            }
            for (const tool of ["npkill", "cargoSweep"]) {
                compare(inCard(tool, "copyButton").text, "Copy");
                verify(inCard(tool, "manualCommand").text.length > 0);
            }
        }

        function test_check_data() {
            return [
                // The label "Total reclaimable space:" is dropped from the shown line.
                { tag: "docker", tool: "docker", script: top.dockerDf, estimate: "2.4GB",
                  command: "$ docker system df\n\n" },
                { tag: "homebrew", tool: "homebrew", script: top.brewDryRun,
                  estimate: "==> This operation would free approximately 1.2MB of disk space.",
                  command: "$ brew cleanup -n\n\n" }
            ];
        }
        // "Check" reads the estimate from the report; the transcript comes folded and copies
        // whole while folded.
        function test_check(data) {
            open({ docker: data.tool === "docker" ? data.script : "exit 0",
                   brew: data.tool === "homebrew" ? data.script : "exit 0" });
            verify(!inCard(data.tool, "estimateColumn").visible);
            verify(!inCard(data.tool, "outputPanel").visible);
            mouseClick(inCard(data.tool, "checkButton"));
            tryCompare(inCard(data.tool, "pillText"), "text", "READY", 20000);
            verify(inCard(data.tool, "estimateColumn").visible);
            compare(inCard(data.tool, "estimateText").text, data.estimate);

            verify(inCard(data.tool, "outputPanel").visible);
            verify(!inCard(data.tool, "outputArea").visible, "folded by default");
            const output = card(data.tool).output;
            verify(output.startsWith(data.command), output);
            mouseClick(inCard(data.tool, "copyOutputButton"));
            compare(home.copiedTexts, [output]);

            mouseClick(inCard(data.tool, "outputDisclosure"));
            tryCompare(inCard(data.tool, "outputArea"), "visible", true);
            const lines = inCard(data.tool, "outputLines");
            compare(lines.count, output.replace(/\n$/, "").split("\n").length);
        }

        // Waits until every tool's program was looked for (journalctl is the last).
        function settleSystemTools() {
            tryVerify(() => ["installed", "notInstalled"].indexOf(
                          view.store.state("journal").status) >= 0, 20000);
        }

        function test_systemToolsShownWhereInstalled_data() {
            return [
                { tag: "without flatpak", tools: { docker: "exit 0" }, flatpak: false },
                { tag: "with flatpak", tools: { flatpak: "exit 0" }, flatpak: true }
            ];
        }
        // Flatpak's card, and the package cache's and the journal's, show only where their
        // program is found; docker's shows either way.
        function test_systemToolsShownWhereInstalled(data) {
            open(data.tools);
            compare(findChild(view, "toolSlot_flatpak").visible, data.flatpak);
            compare(card("flatpak").visible, data.flatpak);
            verify(findChild(view, "toolSlot_docker").visible);
            for (const tool of ["aptCache", "journal"]) {
                const found = view.store.state(tool).status === "installed";
                compare(findChild(view, "toolSlot_" + tool).visible, found, tool);
            }
            // The copy cards carry their whole command line.
            compare(inCard("aptCache", "manualCommand").text, "sudo apt-get clean");
            compare(inCard("journal", "manualCommand").text, "sudo journalctl --vacuum-size=500M");
        }

        // Flatpak's check lists what would go with an estimate; its cleanup uninstalls software,
        // so it asks first, and runs only on "Run cleanup".
        function test_flatpakCheckAndCleanup() {
            open({ flatpak: top.flatpakTool });
            verify(!inCard("flatpak", "removableText").visible);
            mouseClick(inCard("flatpak", "checkButton"));
            tryCompare(inCard("flatpak", "pillText"), "text", "READY", 20000);
            compare(inCard("flatpak", "estimateText").text, "about 373 MB (1 unused)");
            verify(inCard("flatpak", "removableText").visible);
            compare(inCard("flatpak", "removableText").text,
                    "Would remove:\norg.gnome.Platform/x86_64/44 (373 MB)");

            mouseClick(inCard("flatpak", "cleanButton"));
            const dialog = findChild(card("flatpak"), "confirmDialog");
            tryCompare(dialog, "opened", true);
            keyClick(Qt.Key_Escape);
            tryCompare(dialog, "visible", false);
            wait(300);
            verify(!home.exists("uninstalled"), "nothing runs without a yes");

            mouseClick(inCard("flatpak", "cleanButton"));
            tryCompare(dialog, "opened", true);
            mouseClick(findChild(dialog.footer, "confirmRun"));
            tryCompare(inCard("flatpak", "pillText"), "text", "READY", 20000);
            verify(home.exists("uninstalled"));
            verify(card("flatpak").output.startsWith("$ flatpak uninstall --user --unused -y\n\n"));
            verify(!inCard("flatpak", "removableText").visible);
        }

        // While a command runs the pill says so, a spinner shows, both buttons are disabled and
        // the transcript already holds the command line.
        function test_running() {
            open({ docker: 'while [ ! -e "$HOME/release" ]; do sleep 0.05; done; echo done',
                   brew: "exit 0" });
            mouseClick(inCard("docker", "checkButton"));
            compare(pill("docker"), "RUNNING…");
            verify(inCard("docker", "spinner").visible);
            verify(!inCard("docker", "checkButton").enabled);
            verify(!inCard("docker", "cleanButton").enabled);
            compare(card("docker").output, "$ docker system df\n");
            verify(inCard("docker", "outputPanel").visible);
            // The other tool stays usable.
            verify(inCard("homebrew", "checkButton").enabled);

            fixtures.touch("release");
            tryCompare(inCard("docker", "pillText"), "text", "READY", 20000);
            verify(!inCard("docker", "spinner").visible);
            verify(inCard("docker", "checkButton").enabled);
            verify(card("docker").output.endsWith("done\n"));
        }

        // A command that fails leaves the tool installed with its buttons enabled again, the
        // transcript with the error stream and the exit status readable on the panel.
        function test_failed() {
            open({ docker: "exit 0", brew: 'echo "partial"; echo "no permission" >&2; exit 3' });
            mouseClick(inCard("homebrew", "checkButton"));
            tryVerify(() => card("homebrew").status === "installed"
                            && card("homebrew").output !== "$ brew cleanup -n\n", 20000);
            compare(pill("homebrew"), "INSTALLED");
            verify(inCard("homebrew", "checkButton").enabled);
            verify(inCard("homebrew", "cleanButton").enabled);
            compare(card("homebrew").output,
                    "$ brew cleanup -n\n\npartial\n\n[stderr]\nno permission\n");
            compare(inCard("homebrew", "exitText").text, "Exit 3");
            verify(inCard("homebrew", "exitText").visible);
            // The reason shows on the card, not only in the collapsed transcript.
            compare(inCard("homebrew", "errorLine").text, "no permission");
            verify(inCard("homebrew", "errorLine").visible);
        }

        function test_dockerConfirmation_data() {
            return [
                { tag: "Cancel", answer: "cancel", runs: false },
                { tag: "Escape", answer: "escape", runs: false },
                { tag: "Return goes to Cancel", answer: "return", runs: false },
                { tag: "Run cleanup", answer: "confirm", runs: true }
            ];
        }
        // Docker's cleanup deletes for good: it asks first, repeating the caution, with Cancel
        // the default. Cancelling leaves everything as it was.
        function test_dockerConfirmation(data) {
            open({ docker: 'touch "$HOME/pruned-$3"; echo "Total reclaimed space: 1GB"',
                   brew: "exit 0" });
            const changes = stateChanges.createObject(view, { target: view.store });
            mouseClick(inCard("docker", "cleanButton"));
            const dialog = findChild(card("docker"), "confirmDialog");
            tryCompare(dialog, "opened", true);
            compare(findChild(dialog.contentItem, "confirmCaution").text, card("docker").tool.caution);
            const cancel = findChild(dialog.footer, "confirmCancel");
            verify(cancel.activeFocus, "Cancel is the default");

            if (data.answer === "cancel")
                mouseClick(cancel);
            else if (data.answer === "escape")
                keyClick(Qt.Key_Escape);
            else if (data.answer === "return")
                keyClick(Qt.Key_Return);
            else
                mouseClick(findChild(dialog.footer, "confirmRun"));
            tryCompare(dialog, "visible", false);

            if (!data.runs) {
                compare(home.exists("pruned--a"), false);
            }
            if (data.runs) {
                tryCompare(inCard("docker", "pillText"), "text", "READY", 20000);
                verify(home.exists("pruned--a"), "the cleanup ran");
                verify(card("docker").output.startsWith("$ docker system prune -a --volumes -f\n\n"));
            } else {
                wait(300);
                compare(changes.count, 0);
                compare(pill("docker"), "INSTALLED");
                compare(card("docker").output, "");
                verify(!inCard("docker", "outputPanel").visible);
            }
        }

        // Homebrew's cleanup only removes what Homebrew already considers reclaimable: no
        // question asked.
        function test_homebrewCleanupRunsAtOnce() {
            open({ docker: "exit 0", brew: 'echo "Removing: old bottle"' });
            mouseClick(inCard("homebrew", "cleanButton"));
            compare(pill("homebrew"), "RUNNING…");
            tryCompare(inCard("homebrew", "pillText"), "text", "READY", 20000);
            compare(card("homebrew").output, "$ brew cleanup -s\n\nRemoving: old bottle\n");
        }

        // "Copied" lasts 1.5 s from the first press; a second press does not prolong it.
        function test_copied() {
            open({});
            const button = inCard("npkill", "copyButton");
            const start = Date.now();
            mouseClick(button);
            compare(button.text, "Copied");
            compare(home.copiedTexts, ["npx npkill"]);
            wait(1000);
            mouseClick(button);
            compare(button.text, "Copied");
            tryCompare(button, "text", "Copy", 3000);
            const shown = Date.now() - start;
            verify(shown >= 1500 && shown < 2400, "Copied shown for " + shown + " ms");
            compare(home.copiedTexts, ["npx npkill", "npx npkill"]);
            // The second press's wait ends later and finds nothing to undo.
            wait(1200);
            compare(button.text, "Copy");
            compare(inCard("cargoSweep", "copyButton").text, "Copy");
        }

        // A flood of output stays whole in the panel, as rows built a screenful at a time.
        function test_floodedOutput() {
            open({ docker: "seq 1 200000", brew: "exit 0" });
            mouseClick(inCard("docker", "checkButton"));
            tryCompare(inCard("docker", "pillText"), "text", "READY", 30000);
            mouseClick(inCard("docker", "outputDisclosure"));
            const lines = inCard("docker", "outputLines");
            compare(lines.count, 200002);
            lines.positionViewAtEnd();
            waitForRendering(lines);
            const last = lines.itemAtIndex(lines.count - 1);
            verify(last, "the last row is laid out at the end");
            compare(last.text, "200000");
        }
    
        // The screen owns its store: leaving the screen discards it with its transcripts, and
        // coming back probes afresh with a new one.
        function test_storeLivesWithTheScreen() {
            fixtures.installTools({ docker: 'echo "Total reclaimable space: 3GB"', brew: "exit 0" });
            const root = createTemporaryObject(window, top,
                                               home.windowProperties({ toolShell: fixtures.toolShell }));
            home.navigation.selection = "devTools";
            tryVerify(() => root.currentScreen && root.currentScreen.objectName === "devToolsView");
            view = root.currentScreen;
            const first = view.store;
            tryCompare(inCard("homebrew", "pillText"), "text", "INSTALLED", 20000);
            mouseClick(inCard("docker", "checkButton"));
            tryCompare(inCard("docker", "estimateText"), "text", "3GB", 20000);

            const gone = Qt.createQmlObject("import QtQml; QtObject { property QtObject store }", top);
            gone.store = first;
            home.navigation.selection = "schedule";
            tryVerify(() => gone.store === null, 5000, "the store goes with the screen");

            home.navigation.selection = "devTools";
            tryVerify(() => root.currentScreen && root.currentScreen.objectName === "devToolsView");
            view = root.currentScreen;
            verify(view.store !== first);
            compare(pill("docker"), "CHECKING…");
            compare(card("docker").output, "");
            verify(!inCard("docker", "estimateColumn").visible);
            tryCompare(inCard("homebrew", "pillText"), "text", "INSTALLED", 20000);
            gone.destroy();
        }
    }
}
