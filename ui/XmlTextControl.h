/*
 * Defines three window types that add nothing to XmlControlProperty and XmlControlLoader. Each
 * gets its own empty subclasses so that each has a distinct XmlControlT instance.
 */
#pragma once
#include "ui/XmlControl.h"

// CTRL_TYPE_TEXT, CTRL_TYPE_LINK and CTRL_TYPE_GROUP: static texts with no
// elements of their own.
class XmlTextControlProperty : public XmlControlProperty {};
// There is no LoadOwn override, so only what the base loader handles is read for these types.
class XmlTextControlLoader : public XmlControlLoader {};
class XmlTextControl : public XmlControlT<XmlTextControl, XmlTextControlLoader, XmlTextControlProperty> {};

class XmlLinkControlProperty : public XmlControlProperty {};
class XmlLinkControlLoader : public XmlControlLoader {};
class XmlLinkControl : public XmlControlT<XmlLinkControl, XmlLinkControlLoader, XmlLinkControlProperty> {};

class XmlGroupControlProperty : public XmlControlProperty {};
class XmlGroupControlLoader : public XmlControlLoader {};
class XmlGroupControl : public XmlControlT<XmlGroupControl, XmlGroupControlLoader, XmlGroupControlProperty> {};
