import QtQuick
import Tavrel.Controls

// The title of a new task: the app's text field, with sentences starting with a capital letter.
AppTextField {
    inputMethodHints: Qt.ImhPreferUppercase
    maximumLength: ControlRules.maxTitleLength
}
