/*
 * Lists each control type the window definitions know, one row per type: the CTRL_TYPE, a maker of
 * the descriptor prototype its definitions are read into, the runtime class of the window made
 * from it, and the function that gives its script operations. Rows that stop after the class leave
 * scriptOps null, so group, scroll and tooltip controls serve only the common operations. Normal
 * windows, dialogs, edits and rich edits share WindowTextOps. XmlControlTypes hands out the whole
 * array as a range over static storage, which stays valid for the life of the program.
 */
#include "ui/XmlControlTypes.h"

#include "ui/XmlAvatar.h"
#include "ui/XmlAvatarControl.h"
#include "ui/XmlButton.h"
#include "ui/XmlButtonControl.h"
#include "ui/XmlCheck.h"
#include "ui/XmlComboBox.h"
#include "ui/XmlComboBoxControl.h"
#include "ui/XmlContainer.h"
#include "ui/XmlDialog.h"
#include "ui/XmlEdit.h"
#include "ui/XmlEditControl.h"
#include "ui/XmlFormatDraw.h"
#include "ui/XmlFormatDrawControl.h"
#include "ui/XmlGroup.h"
#include "ui/XmlLink.h"
#include "ui/XmlList.h"
#include "ui/XmlListControl.h"
#include "ui/XmlNormalWnd.h"
#include "ui/XmlNumberDraw.h"
#include "ui/XmlPicture.h"
#include "ui/XmlPictureControl.h"
#include "ui/XmlProgress.h"
#include "ui/XmlRadio.h"
#include "ui/XmlRichEdit.h"
#include "ui/XmlScroll.h"
#include "ui/XmlSelectColor.h"
#include "ui/XmlText.h"
#include "ui/XmlTextControl.h"
#include "ui/XmlTextDraw.h"
#include "ui/XmlTicker.h"
#include "ui/XmlTickerControl.h"
#include "ui/XmlToolTip.h"
#include "ui/XmlWeb.h"
#include "ui/XmlWebControl.h"

#include <iterator>

namespace {

// Fits the table's makePrototype slot. Each call builds a new default-constructed descriptor of
// the concrete type and returns it as the base, so every caller gets its own prototype object.
template <class Descriptor>
CKelPtr<XmlDescriptor> Make()
{
    return CKelPtr<XmlDescriptor>(new Descriptor());
}

constexpr CKelRuntimeClass kNoWindow{nullptr, nullptr};

// Adding a control type means adding one row here. A row that gives only three values leaves the
// fourth member at its default null, which means no operations beyond the common ones.
const XmlControlType kTypes[] = {
    {CTRL_TYPE_NORMAL, Make<XmlNormalContainer>, KEL_RUNTIME_CLASS(XmlNormalWnd), XmlControlOps::WindowTextOps},
    {CTRL_TYPE_DIALOG, Make<XmlDialogContainer>, KEL_RUNTIME_CLASS(XmlDialog), XmlControlOps::WindowTextOps},
    {CTRL_TYPE_LISTVIEW, Make<XmlListControl>, KEL_RUNTIME_CLASS(XmlList), XmlList::ScriptOps},
    {CTRL_TYPE_RICHEDIT, Make<XmlRichEditControl>, KEL_RUNTIME_CLASS(XmlRichEdit), XmlControlOps::WindowTextOps},
    {CTRL_TYPE_COMBOBOX, Make<XmlComboBoxControl>, KEL_RUNTIME_CLASS(XmlComboBox), XmlComboBox::ScriptOps},
    {CTRL_TYPE_EDIT, Make<XmlEditControl>, KEL_RUNTIME_CLASS(XmlEdit), XmlControlOps::WindowTextOps},
    {CTRL_TYPE_GROUP, Make<XmlGroupControl>, KEL_RUNTIME_CLASS(XmlGroup)},
    {CTRL_TYPE_TEXT, Make<XmlTextControl>, KEL_RUNTIME_CLASS(XmlText), XmlText::ScriptOps},
    {CTRL_TYPE_LINK, Make<XmlLinkControl>, KEL_RUNTIME_CLASS(XmlLink), XmlLink::ScriptOps},
    {CTRL_TYPE_BUTTON, Make<XmlButtonControl>, KEL_RUNTIME_CLASS(XmlButton), XmlButton::ScriptOps},
    {CTRL_TYPE_CHECK, Make<XmlCheckControl>, KEL_RUNTIME_CLASS(XmlCheck), XmlCheck::ScriptOps},
    {CTRL_TYPE_RADIO, Make<XmlRadioControl>, KEL_RUNTIME_CLASS(XmlRadio), XmlRadio::ScriptOps},
    {CTRL_TYPE_AVATAR, Make<XmlAvatarControl>, KEL_RUNTIME_CLASS(XmlAvatar), XmlAvatar::ScriptOps},
    {CTRL_TYPE_PICTURE, Make<XmlPictureControl>, KEL_RUNTIME_CLASS(XmlPicture), XmlPicture::ScriptOps},
    {CTRL_TYPE_TICKER, Make<XmlTickerControl>, KEL_RUNTIME_CLASS(XmlTicker), XmlTicker::ScriptOps},
    {CTRL_TYPE_SELCOLOR, Make<XmlSelectColorControl>, KEL_RUNTIME_CLASS(XmlSelectColor), XmlSelectColor::ScriptOps},
    {CTRL_TYPE_SCROLL, Make<XmlScrollControl>, KEL_RUNTIME_CLASS(XmlScroll)},
    {CTRL_TYPE_TOOLTIP, Make<XmlToolTipControl>, KEL_RUNTIME_CLASS(XmlToolTip)},
    {CTRL_TYPE_WEB, Make<XmlWebControl>, KEL_RUNTIME_CLASS(XmlWeb), XmlWeb::ScriptOps},
    {CTRL_TYPE_FORMATDRAW, Make<XmlFormatDrawControl>, KEL_RUNTIME_CLASS(XmlFormatDraw), XmlFormatDraw::ScriptOps},
    {CTRL_TYPE_TEXTDRAW, Make<XmlTextDrawControl>, KEL_RUNTIME_CLASS(XmlTextDraw), XmlTextDraw::ScriptOps},
    {CTRL_TYPE_NUMBERDRAW, Make<XmlNumberDrawControl>, KEL_RUNTIME_CLASS(XmlNumberDraw), XmlNumberDraw::ScriptOps},
    {CTRL_TYPE_PROGRESS, Make<XmlProgressControl>, KEL_RUNTIME_CLASS(XmlProgress), XmlProgress::ScriptOps},
};

} // namespace

XmlControlTypeTable XmlControlTypes()
{
    // std::size counts the rows at compile time, so the range keeps matching the array as rows are
    // added or removed.
    return {kTypes, std::size(kTypes)};
}
