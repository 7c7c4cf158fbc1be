import QtQuick
import QtTest
import Dustoria
import Dustoria.Test

// The schedule screen over a real schedule store in a temporary home.
Item {
    id: top
    width: 900
    height: 1100

    TestHome {
        id: home
    }
    ScreenFixtures {
        id: fixtures
    }
    Component {
        id: screen
        ScheduleView {
            width: top.width
            height: top.height
        }
    }

    TestCase {
        name: "ScheduleView"
        when: windowShown

        property var store
        property var view

        function init() {
            home.reset();
        }

        // Shows the screen over `schedule` (the home's store unless given), attached as the
        // main window attaches it.
        function open(schedule) {
            store = schedule || home.scheduleStore;
            store.attach(home.scanStore);
            view = createTemporaryObject(screen, top, {
                scanStore: home.scanStore,
                scheduleStore: store,
                startAtLogin: home.startAtLogin,
                journalStore: home.journalStore,
                homeSpace: home.homeSpace
            });
            verify(view);
            return view;
        }
        function child(name) {
            const item = findChild(view, name);
            verify(item, "no " + name);
            return item;
        }
        function edit(changes) {
            store.applyConfig(Object.assign({}, store.config, changes));
        }
        function visibleTiles() {
            const row = child("lastRunTiles");
            const tiles = [];
            for (let i = 0; i < row.children.length; ++i) {
                const c = row.children[i];
                if (c.visible && c.label !== undefined)
                    tiles.push(c.label + "=" + c.value);
            }
            return tiles;
        }

        readonly property string autostartEntry: ".config/autostart/io.github.dustoria.Dustoria.desktop"

        // Off by default; the switch turns the warning on at 5 GB and a chip picks another amount.
        function test_lowSpaceWarning() {
            open();
            const toggle = child("lowSpaceSwitch");
            compare(home.homeSpace.warnBelow, 0);
            verify(!child("lowSpaceChoices").visible);
            mouseClick(toggle);
            compare(home.homeSpace.warnBelow, 5e9);
            verify(child("lowSpaceChoices").visible);
            verify(child("lowSpaceChoice1").isOn);
            mouseClick(child("lowSpaceChoice3"));
            compare(home.homeSpace.warnBelow, 25e9);
            compare(child("lowSpaceChoice3").text, Format.byteCount(25e9));
            mouseClick(toggle);
            compare(home.homeSpace.warnBelow, 0);
        }

        function test_startAtLogin_data() {
            return [
                { tag: "switched on", blocked: false, from: false, to: true },
                { tag: "switched off", blocked: false, from: true, to: false },
                // A file where the autostart folder goes: the folder cannot be made.
                { tag: "folder cannot be made", blocked: true, from: false, to: false,
                  error: "Cannot write the autostart entry " }
            ];
        }
        // The switch writes or removes the entry, and shows what is really there.
        function test_startAtLogin(data) {
            if (data.blocked)
                home.file(".config/autostart", 0);
            if (data.from)
                verify(home.startAtLogin.setEnabled(true));
            open();
            const toggle = child("startAtLoginSwitch");
            compare(toggle.checked, data.from);
            mouseClick(toggle);
            compare(home.startAtLogin.enabled, data.to);
            compare(toggle.checked, data.to);
            compare(home.exists(autostartEntry), data.to);
            const error = child("startAtLoginError");
            compare(error.visible, data.error !== undefined);
            if (data.error !== undefined)
                verify(error.text.startsWith(data.error + home.path + "/" + autostartEntry), error.text);
        }

        function test_startAtLoginHint_data() {
            return [
                { tag: "schedule on, not at login", schedule: true, login: false, hint: true },
                { tag: "schedule on, at login", schedule: true, login: true, hint: false },
                { tag: "schedule off", schedule: false, login: false, hint: false }
            ];
        }
        // A schedule that can only run while Dustoria runs says so, and its button fixes it.
        function test_startAtLoginHint(data) {
            if (data.login)
                verify(home.startAtLogin.setEnabled(true));
            open();
            edit({ enabled: data.schedule });
            const hint = child("startAtLoginHint");
            compare(hint.visible, data.hint);
            if (!data.hint)
                return;
            compare(child("startAtLoginHintLine").text, "The schedule runs only while Dustoria runs.");
            mouseClick(child("startAtLoginHintButton"));
            verify(home.startAtLogin.enabled);
            verify(home.exists(autostartEntry));
            compare(child("startAtLoginSwitch").checked, true);
            compare(hint.visible, false);
        }

        function test_switch_data() {
            return [
                { tag: "switched on", from: false, title: "Schedule active", symbol: "play.fill",
                  line: "Next run ", nextRunRow: true },
                { tag: "switched off", from: true, title: "Schedule paused", symbol: "pause.fill",
                  line: "Toggle on to enable automatic cleanup", nextRunRow: false }
            ];
        }
        // The status card's two states, reached through the switch, and the edit saved.
        function test_switch(data) {
            open();
            edit({ enabled: data.from });
            mouseClick(child("enabledSwitch"));
            compare(store.config.enabled, !data.from);
            compare(store.nextRun != null, !data.from, "next run follows the switch");
            compare(child("statusTitle").text, data.title);
            compare(child("statusSymbol").name, data.symbol);
            verify(child("statusLine").text.startsWith(data.line), child("statusLine").text);
            compare(child("nextRunRow").visible, data.nextRunRow);
            compare(child("runNowButton").visible, data.nextRunRow);
            if (data.nextRunRow)
                compare(child("nextRunTile").value, Format.dateTime(store.nextRun));
            // Saved at once: a store made afresh over the same settings reads the new value.
            compare(fixtures.scheduleStoreWith("", "").config.enabled, !data.from);
        }

        function test_runNowShown_data() {
            const valid = '{"enabled":true,"frequency":"weekly","hour":4,"minute":30,"weekday":2,'
                        + '"includedCategories":["Trash"]}';
            return [
                { tag: "disabled", config: valid.replace('"enabled":true', '"enabled":false'),
                  runNow: false, hour: "04", minute: "30", chip: "weekday_2" },
                { tag: "enabled with a next run", config: valid, runNow: true, hour: "04",
                  minute: "30", chip: "weekday_2" },
                // Stored out of range: shown as stored, no next run, nothing selected.
                { tag: "enabled, hour 25 and weekday 9", runNow: false, hour: "25", minute: "61",
                  chip: "",
                  config: valid.replace('"hour":4', '"hour":25').replace('"minute":30', '"minute":61')
                               .replace('"weekday":2', '"weekday":9') }
            ];
        }
        // "Run now" exists only while the schedule is enabled and has a next run.
        function test_runNowShown(data) {
            open(fixtures.scheduleStoreWith(data.config, ""));
            child("timeField").locale = Qt.locale("de_DE");
            compare(child("runNowButton").visible, data.runNow);
            compare(child("nextRunRow").visible, data.runNow);
            compare(child("hourSegment").display, data.hour);
            compare(child("minuteSegment").display, data.minute);
            for (let day = 1; day <= 7; ++day)
                compare(child("weekday_" + day).selected, "weekday_" + day === data.chip);
            if (!data.runNow)
                compare(child("statusLine").text, "Toggle on to enable automatic cleanup");
        }

        // While a run is under way the STATUS tile reads "Running…" and "Run now" cannot be
        // pressed; the first run adds the last-run card with three tiles.
        function test_runNow() {
            open();
            edit({ enabled: true });
            verify(!child("lastRunCard").visible, "no run yet, no card");
            const seen = [];
            const record = () => seen.push([store.isRunning, child("runningTile").visible,
                                            child("runningTile").value,
                                            child("runNowButton").enabled]);
            store.isRunningChanged.connect(record);
            mouseClick(child("runNowButton"));
            tryCompare(child("lastRunCard"), "visible", true, 10000);
            store.isRunningChanged.disconnect(record);
            compare(seen.length, 2);
            compare(seen[0], [true, true, "Running…", false]);
            compare(seen[1], [false, false, "Running…", true]);
            compare(visibleTiles().length, 3);
        }

        // After a run that moved something, the card offers to put it back and then says what
        // it did; once all is back the offer goes.
        function test_putBackLastRun() {
            home.file(".cache/big.bin", 5000);
            open();
            edit({ enabled: true, includedCategories: ["User Caches"] });
            mouseClick(child("runNowButton"));
            tryCompare(child("lastRunCard"), "visible", true, 10000);
            verify(!home.exists(".cache/big.bin"));
            const button = child("lastRunPutBack");
            tryCompare(button, "visible", true, 5000);
            compare(button.Accessible.name, "Put back");
            mouseClick(button);
            const summary = child("lastRunPutBackSummary");
            tryCompare(summary, "visible", true, 5000);
            compare(summary.text, "Put back 1 item (" + Format.byteCount(5000) + ")");
            verify(home.exists(".cache/big.bin"));
            tryCompare(button, "visible", false, 5000);
        }

        // Moved to the Trash and deleted for good are told apart; a record from before they were
        // kept says only what it knows.
        function test_lastRunTiles_data() {
            return [
                { tag: "moved, nothing skipped",
                  run: fixtures.splitRunDocument(3600, 5e9, 12, 0, 0, 0),
                  tiles: ["MOVED TO TRASH=" + Format.byteCount(5e9), "ITEMS=12"] },
                { tag: "moved and deleted, two skipped",
                  run: fixtures.splitRunDocument(3600, 5e9, 12, 7e8, 30, 2),
                  tiles: ["MOVED TO TRASH=" + Format.byteCount(5e9),
                          "DELETED FOR GOOD=" + Format.byteCount(7e8), "ITEMS=42", "SKIPPED=2"] },
                { tag: "a record from before",
                  run: fixtures.runDocument(3600, 5e9, 12, 0),
                  tiles: ["CLEANED UP=" + Format.byteCount(5e9), "ITEMS=12"] }
            ];
        }
        function test_lastRunTiles(data) {
            open(fixtures.scheduleStoreWith("", data.run));
            verify(child("lastRunCard").visible);
            const tiles = visibleTiles();
            compare(tiles[0], "WHEN=" + Format.dateTime(store.lastRun.date));
            compare(tiles.slice(1), data.tiles);
        }

        function test_weekdayRow_data() {
            return [
                { tag: "every week", from: "daily", to: "weekly", shown: true },
                { tag: "every day", from: "weekly", to: "daily", shown: false }
            ];
        }
        // The weekday row only for a weekly schedule, with the stored weekday selected.
        function test_weekdayRow(data) {
            open();
            edit({ frequency: data.from, weekday: 4 });
            tryCompare(child("weekdayArea"), "visible", !data.shown);
            mouseClick(child("frequency_" + data.to));
            compare(store.config.frequency, data.to);
            tryCompare(child("weekdayArea"), "visible", data.shown);
            if (!data.shown)
                return;
            tryCompare(child("weekdayArea"), "progressValue", 1);
            for (let day = 1; day <= 7; ++day)
                compare(child("weekday_" + day).selected, day === 4);
            mouseClick(child("weekday_6"));
            compare(store.config.weekday, 6);
            verify(child("weekday_6").selected && !child("weekday_4").selected);
        }

        // The Trash's choice deletes for good: its row says so, and only its row.
        function test_trashChoiceSaysDeletesForGood() {
            open();
            const trash = findChild(child("categoryRow_Trash"), "scheduleNote");
            verify(trash.visible);
            compare(trash.text, "Deletes for good");
            verify(child("categoryRow_Trash").Accessible.description.endsWith("Deletes for good"));
            verify(!findChild(child("categoryRow_User Caches"), "scheduleNote").visible);
            // A new schedule leaves the Trash out.
            verify(Array.from(store.config.includedCategories).indexOf("Trash") < 0);
        }

        function test_categoryRowTwice_data() {
            return [
                { tag: "included at first", title: "User Caches" },
                { tag: "excluded at first", title: Catalogue.title(Catalogue.count - 1) }
            ];
        }
        // A row clicked twice gives back the set it started from; the count follows each click.
        function test_categoryRowTwice(data) {
            open();
            const before = Array.from(store.config.includedCategories).sort();
            const wasIn = before.indexOf(data.title) >= 0;
            const row = child("categoryRow_" + data.title);
            const count = child("includedCount");
            // The count is of the categories this system shows; the default also stores
            // Xcode's, which Linux does not show.
            const shown = (list) => list.filter(t => Catalogue.shownTitles.indexOf(t) >= 0).length;
            compare(count.value, shown(before));

            mouseClick(row);
            const once = Array.from(store.config.includedCategories);
            compare(once.indexOf(data.title) >= 0, !wasIn);
            compare(once.length, before.length + (wasIn ? -1 : 1));
            compare(count.value, shown(once));
            compare(row.checked, !wasIn);

            mouseClick(row);
            compare(Array.from(store.config.includedCategories).sort(), before);
            compare(count.value, shown(before));
            compare(row.checked, wasIn);
        }

        function test_timeField_data() {
            return [
                { tag: "24-hour locale", locale: "de_DE", keys: [Qt.Key_2, Qt.Key_3, Qt.Key_5, Qt.Key_9],
                  hour: "23", half: "" },
                { tag: "12-hour locale", locale: "en_US",
                  keys: [Qt.Key_1, Qt.Key_1, Qt.Key_5, Qt.Key_9, Qt.Key_P], hour: "11", half: "PM" }
            ];
        }
        // Typing the time stores 23:59, shown as the locale writes time; each segment hands on
        // to the next once no further digit can follow.
        function test_timeField(data) {
            open();
            const field = child("timeField");
            field.locale = Qt.locale(data.locale);
            edit({ hour: 7, minute: 5 });
            waitForRendering(field);
            mouseClick(child("hourSegment"));
            keyClick(data.keys[0]);
            keyClick(data.keys[1]);
            verify(child("minuteSegment").activeFocus, "the minute follows a complete hour");
            for (let i = 2; i < data.keys.length; ++i)
                keyClick(data.keys[i]);
            compare(store.config.hour, 23);
            compare(store.config.minute, 59);
            compare(child("hourSegment").display, data.hour);
            compare(child("minuteSegment").display, "59");
            compare(child("halfSegment").visible, data.half !== "");
            if (data.half)
                compare(child("halfSegment").display, data.half);
        }

        // Arrow keys and the wheel step one segment, wrapping without carrying into the other.
        function test_timeFieldSteps() {
            open();
            const field = child("timeField");
            field.locale = Qt.locale("de_DE");
            edit({ hour: 23, minute: 0 });
            const minute = child("minuteSegment");
            mouseWheel(minute, minute.width / 2, minute.height / 2, 0, -120);
            compare([store.config.hour, store.config.minute], [23, 59]);
            mouseWheel(minute, minute.width / 2, minute.height / 2, 0, 240);
            compare([store.config.hour, store.config.minute], [23, 1]);
            const hour = child("hourSegment");
            mouseClick(hour);
            keyClick(Qt.Key_Up);
            compare([store.config.hour, store.config.minute], [0, 1]);
            keyClick(Qt.Key_Down);
            keyClick(Qt.Key_Down);
            compare([store.config.hour, store.config.minute], [22, 1]);

            // 12-hour time: the AM/PM segment moves the hour by twelve.
            field.locale = Qt.locale("en_US");
            waitForRendering(field);
            const half = child("halfSegment");
            mouseClick(half);
            keyClick(Qt.Key_A);
            compare(store.config.hour, 10);
            keyClick(Qt.Key_Up);
            compare(store.config.hour, 22);
        }
    }
}
