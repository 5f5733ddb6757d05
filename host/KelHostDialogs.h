#pragma once
// Ids of the generic dialog templates kelhost.exe carries in its resources
// (KelHostDialogs.rc). Window definitions name them in a dialog's "resid".
// Plain defines: the resource compiler reads this file too.
#define KEL_IDD_POPUP 30001     // empty captioned popup, 200 x 100 dialog units
#define KEL_IDD_CHILD 30002     // empty borderless child (DS_CONTROL), 200 x 100
#define KEL_IDD_OKCANCEL 30003  // captioned popup with "OK" (IDOK, default) and "Cancel" (IDCANCEL)
