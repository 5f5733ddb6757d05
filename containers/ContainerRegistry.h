#pragma once

class ActionFactory;

// Registers the creators of the fifteen Container elements with the factory.
void RegisterContainerElements(ActionFactory& factory);
