pragma Singleton
import QtQuick

// How the window shows the Full Disk Access status ("granted", "denied" or "unknown"): the
// sidebar entry, the permissions screen, its status pill and the ambient tint all read it here.
QtObject {
    // The status colour: the sidebar entry, the permissions screen's card and button.
    function color(status) {
        return status === "granted" ? Theme.successGreen
             : status === "denied" ? Theme.warningOrange : Theme.neutralGray
    }
    // The colour of the status pill.
    function pillColor(status) {
        return status === "granted" ? Theme.systemGreen
             : status === "denied" ? Theme.systemOrange : Theme.textSecondary
    }
    // In words; on Linux ("linux" platform) the status says whether every folder could be read.
    function text(status, platform) {
        if (platform === "linux")
            return status === "granted" ? "All read" : status === "denied" ? "Incomplete" : "Not scanned yet"
        return status === "granted" ? "Granted" : status === "denied" ? "Not granted" : "Unknown"
    }
    function symbol(status) {
        return status === "granted" ? "checkmark.circle.fill"
             : status === "denied" ? "exclamationmark.circle.fill" : "questionmark.circle.fill"
    }
    // The tint of the window behind the permissions screen: green only once granted.
    function ambient(status) {
        return status === "granted" ? Theme.successGreen : Theme.warningOrange
    }
}
