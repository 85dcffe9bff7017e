// The quick capture's and the holiday mode's date pickers became the shared DatePickerDialog,
// whose texts are the same. Their entries stay in the translation files until the next lupdate
// run there (-no-obsolete drops them); this file keeps lupdate seeing them till then and goes with
// that run. Nothing loads it.
qsTranslate("DueDatePickerDialog", "Previous month")
qsTranslate("DueDatePickerDialog", "Next month")
qsTranslate("HolidayDatePickerDialog", "Previous month")
qsTranslate("HolidayDatePickerDialog", "Next month")
