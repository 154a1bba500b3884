/*
 * Cuts the host's text at commas and stores the pieces.
 */
#include "game/host/APPListManager.h"

#include "game/state/VexoData.h"

void APPListManager::setAppList(const std::string& list) {
    VexoData::getInstance()->setAppList(VexoData::getStringVector(list, ","));
}
