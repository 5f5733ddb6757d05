#pragma once
#include "action/ActionElement.h"

class XmlCustomObjectCreator;
class XmlScriptCommander;

// Script face of XmlUISystem.
class ContainerXmlUISystem : public ActionElementT<ContainerXmlUISystem> {
public:
    ContainerXmlUISystem();

    // The action framework's commander and custom window creator, which
    // "Initialize" wires in; given by the module's composition root, which
    // sits above this layer.
    static void SetBridges(XmlScriptCommander* commander, XmlCustomObjectCreator* creator);

    long GetXmlUISystem(CKelVariant* args, CKelVariant* result);
    // Wires the action framework's commander and custom window creator into
    // the UI system and factory.
    long Initialize(CKelVariant* args, CKelVariant* result);
    // "MainWindow" becomes the module's main window.
    long CreateMainWnd(CKelVariant* args, CKelVariant* result);
    long CreateWnd(CKelVariant* args, CKelVariant* result);
    long CreateModal(CKelVariant* args, CKelVariant* result);
    long DestroyWnd(CKelVariant* args, CKelVariant* result);
    long DestroyAllWndByName(CKelVariant* args, CKelVariant* result);
    long DestroyAllPopup(CKelVariant* args, CKelVariant* result);
    long DestroyAllModal(CKelVariant* args, CKelVariant* result);
    long EndDialog(CKelVariant* args, CKelVariant* result);
    long FindWindow(CKelVariant* args, CKelVariant* result);
    long ShowWindow(CKelVariant* args, CKelVariant* result);
};
