#pragma once
// The program's language and formats are Brazilian Portuguese whatever locale the process
// starts in: its users are Brazilian accountants, and a figure must read the same on every
// machine (1.234.567,89; 31/12/2013; the day and month names in Portuguese).

// Makes Brazilian Portuguese the default of every QLocale the program builds (numbers, dates,
// times, currency, the widgets' own formats) and loads Qt's Portuguese translation, so that
// Qt's dialogs and standard buttons speak Portuguese. The application object must exist.
// The C library's locale is left as it is. Without Qt's translation installed, Qt's own texts
// stay in English and the formats are Brazilian all the same.
void AdotaIdiomaBrasileiro();
