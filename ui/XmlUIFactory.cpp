#include "ui/XmlUIFactory.h"

#include "ui/XmlAvatarControl.h"
#include "ui/XmlButtonControl.h"
#include "ui/XmlComboBoxControl.h"
#include "ui/XmlContainer.h"
#include "ui/XmlCustomObjectCreator.h"
#include "ui/XmlEditControl.h"
#include "ui/XmlFormatDrawControl.h"
#include "ui/XmlListControl.h"
#include "ui/XmlPictureControl.h"
#include "ui/XmlProgressControl.h"
#include "ui/XmlScrollControl.h"
#include "ui/XmlSelectColorControl.h"
#include "ui/XmlTextControl.h"
#include "ui/XmlTickerControl.h"
#include "ui/XmlToolTipControl.h"
#include "ui/XmlWebControl.h"
#include "xml/XmlElement.h"
#include "xml/XmlType.h"

namespace {

template <class Descriptor>
CKelPtr<XmlDescriptor> Make()
{
    return CKelPtr<XmlDescriptor>(new Descriptor());
}

} // namespace

XmlUIFactory::XmlUIFactory()
{
    // Indexed by CTRL_TYPE value; slot 0 stays empty.
    prototypes_ = {
        CKelPtr<XmlDescriptor>(),        Make<XmlNormalContainer>(),   Make<XmlDialogContainer>(),
        Make<XmlListControl>(),          Make<XmlRichEditControl>(),   Make<XmlComboBoxControl>(),
        Make<XmlEditControl>(),          Make<XmlGroupControl>(),      Make<XmlTextControl>(),
        Make<XmlLinkControl>(),          Make<XmlButtonControl>(),     Make<XmlCheckControl>(),
        Make<XmlRadioControl>(),         Make<XmlAvatarControl>(),     Make<XmlPictureControl>(),
        Make<XmlTickerControl>(),        Make<XmlSelectColorControl>(), Make<XmlScrollControl>(),
        Make<XmlToolTipControl>(),       Make<XmlWebControl>(),        Make<XmlFormatDrawControl>(),
        Make<XmlTextDrawControl>(),      Make<XmlNumberDrawControl>(), Make<XmlProgressControl>(),
    };
}

XmlUIFactory::~XmlUIFactory() = default;

CKelPtr<XmlDescriptor> XmlUIFactory::CreateDescriptor(const XmlElement& element) const
{
    if (!element) return CKelPtr<XmlDescriptor>();
    const DWORD type = XmlType::Instance()->ToCtrlType(element.Attribute("type"));
    const CKelPtr<XmlDescriptor> prototype = GetPrototype(static_cast<int>(type));
    return prototype ? prototype->NewInstance(0) : CKelPtr<XmlDescriptor>();
}

CKelPtr<XmlDescriptor> XmlUIFactory::GetPrototype(int type) const
{
    if (type < 0 || type >= kTypeCount) return CKelPtr<XmlDescriptor>();
    return prototypes_[type];
}

CKelObject* XmlUIFactory::CreateCustomWnd(const char* name) const
{
    return creator_ ? creator_->CreateCustomWnd(name) : nullptr;
}

BOOL XmlUIFactory::ReleaseCustomWnd(CKelObject* object) const
{
    return creator_ ? creator_->ReleaseCustomWnd(object) : FALSE;
}
