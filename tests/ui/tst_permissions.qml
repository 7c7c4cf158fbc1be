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
        home.permissionsPlatform = "macOS"
        home.reset()
    }

    function linuxScreen() {
        home.permissionsPlatform = "linux"
        home.reset()
        return createTemporaryObject(screenComponent, testCase, { scanStore: home.scanStore,
                                                                 permissions: home.permissions })
    }

    // On Linux the screen speaks of the folders the scans could not read, never of macOS.
    function test_linuxSaysWhatCouldNotBeRead_data() {
        return [
            { tag: "before a scan", scan: false, unreadable: [], pill: "Not scanned yet",
              summary: "Scan first" },
            { tag: "all read", scan: true, unreadable: [], pill: "All read",
              summary: "Every folder" },
            { tag: "one unread", scan: true, unreadable: [".npm/_cacache"], pill: "Incomplete",
              summary: "results are incomplete" },
            { tag: "two unread, odd name", scan: true, unreadable: [".npm/_cacache", ".cache/caf%FF"],
              pill: "Incomplete", summary: "results are incomplete" },
        ]
    }

    function test_linuxSaysWhatCouldNotBeRead(data) {
        const screen = linuxScreen()
        for (const rel of data.unreadable)
            home.folder(rel)
        if (data.scan)
            verify(home.scanAndWait())
        home.recordUnreadable(data.unreadable)
        verify(!findChild(screen, "fdaCard").visible)
        verify(findChild(screen, "foldersCard").visible)
        compare(findChild(screen, "linuxStatusPill").text, data.pill)
        const summary = findChild(screen, "foldersSummary").text
        verify(summary.indexOf(data.summary) >= 0, summary)
        verify(findChild(screen, "subtitle").text.indexOf("incomplete") >= 0)
        for (let i = 0; i < data.unreadable.length; ++i) {
            const shown = findChild(screen, "unreadableFolder" + i)
            verify(shown !== null)
            verify(shown.text.startsWith(home.path + "/"), shown.text)
        }
        compare(findChild(screen, "unreadableFolder" + data.unreadable.length), null)
        compare(findChild(screen, "showFolderButton").visible, data.unreadable.length > 0)
        compare(home.permissions.fullDiskAccess,
                !data.scan ? "unknown" : data.unreadable.length > 0 ? "denied" : "granted")
    }

    // The first folder goes to the file manager by its raw bytes; the command to copy is the
    // one made for the folders (root-owned ones: only a test run as root makes them).
    function test_linuxShowsTheFolderAndCopiesTheCommand() {
        const screen = linuxScreen()
        home.folder(".cache/caf%FF")
        home.folder(".npm/_cacache")
        verify(home.scanAndWait())
        home.recordUnreadable([".cache/caf%FF", ".npm/_cacache"])
        home.clearDesktop()
        const command = home.permissions.takeBackCommand
        compare(findChild(screen, "copyCommandButton").visible, command !== "")
        if (command === "")
            skip("only root owns folders here when the test runs as root")
        // The name that is not UTF-8 cannot be pasted; the other is quoted after "--".
        compare(command, "sudo chown -R \"$USER\": -- '" + home.path + "/.npm/_cacache'")
        compare(findChild(screen, "takeBackCommand").text, command)
        // The buttons are pressed through their signal: what is checked here is what they hand
        // to the desktop. (The card's row is laid out only on a later frame, which this window
        // does not always draw between the folders arriving and the click.)
        findChild(screen, "copyCommandButton").clicked()
        compare(home.copiedTexts, [command])
        findChild(screen, "showFolderButton").clicked()
        compare(home.revealedPaths.length, 1)
        verify(home.revealedPaths[0].endsWith("/.cache/caf%FF"), home.revealedPaths[0])
    }

    // "Check Again" forgets the folders that open now, without scanning.
    function test_linuxCheckAgainForgetsFoldersThatOpen() {
        const screen = linuxScreen()
        home.folder(".npm/_cacache")
        verify(home.scanAndWait())
        home.recordUnreadable([".npm/_cacache", ".cache/gone"])
        compare(home.permissions.unreadableFolders.length, 2)
        compare(home.permissions.fullDiskAccess, "denied")
        mouseClick(findChild(screen, "checkAgainButton"))
        compare(home.permissions.unreadableFolders.length, 0)
        compare(home.permissions.fullDiskAccess, "granted")
        compare(findChild(screen, "unreadableFolder0"), null)
        compare(findChild(screen, "linuxStatusPill").text, "All read")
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
