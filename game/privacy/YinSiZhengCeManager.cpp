/*
 * Fetches the policy as HTML inside a JSON answer, makes plain text of it and holds that for the
 * viewer. addYinSiHttp sends a request unless inFlight_ says one is under way; onResponseCallback
 * clears the flag and checks the answer before decodeNeiRong splits it into lines and strips each.
 * An answer that fails a check leaves the earlier text as it was.
 */
#include "game/privacy/YinSiZhengCeManager.h"

#include "engine/core/Log.h"
#include "engine/core/LogText.h"
#include "engine/core/ResetRegistry.h"
#include "engine/json/JsonDocument.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"
#include "game/privacy/HtmlEntity.h"
#include "game/promo/VexoWebService.h"
#include "game/state/VexoData.h"

namespace {
YinSiZhengCeManager* gInstance = nullptr;
const engine::ResetRegistry::Entry kReset(engine::ResetStage::State, "YinSiZhengCeManager",
                                          [] { YinSiZhengCeManager::resetInstance(); });
}  // namespace

YinSiZhengCeManager* YinSiZhengCeManager::getInstance() {
    if (!gInstance)
        gInstance = new YinSiZhengCeManager();
    return gInstance;
}

void YinSiZhengCeManager::resetInstance() {
    delete gInstance;
    gInstance = nullptr;
}

void YinSiZhengCeManager::addYinSiHttp() {
    // A hanging network must not pile up a request on every poll of the viewer.
    if (inFlight_)
        return;
    // Set before the call: if the callback ran inside get, setting it afterwards would leave it
    // stuck at true.
    inFlight_ = true;
    engine::HttpClient::getInstance()->get(
        VexoWebService::url(kQuery), kTag,
        [](engine::HttpClient* client, engine::HttpResponse* response) {
            // Looked up on arrival and not captured, because resetInstance may have deleted the
            // manager in the meantime.
            if (gInstance)
                gInstance->onResponseCallback(client, response);
        });
}

void YinSiZhengCeManager::onResponseCallback(engine::HttpClient*, engine::HttpResponse* response) {
    if (!response)
        return;
    // Before the success test, so that a failed request frees the flag as well.
    if (response->getHttpRequest() && response->getHttpRequest()->getTag() == kTag) {
        inFlight_ = false;
    }
    if (!response->isSucceed()) {
        const engine::HttpRequest* request = response->getHttpRequest();
        ENGINE_LOG_INFO("http fail: %s (%s %s)",
                        engine::printableForLog(response->getErrorBuffer()).c_str(), kTag,
                        request ? engine::printableForLog(request->getUrl()).c_str() : "");
        return;
    }
    if (!response->getHttpRequest() || response->getHttpRequest()->getTag() != kTag)
        return;
    const std::vector<char>& body = response->getResponseData();
    // The body is a plain byte vector with no end mark to rely on, so its length goes along.
    const engine::JsonDocument doc =
        engine::JsonDocument::parse(std::string_view(body.data(), body.size()));
    const engine::JsonValue content = doc.root()["data"]["p_content"];
    if (!doc.ok() || !content.isString()) {
        ENGINE_LOG_WARN(
            "http yinsizhengce: the answer holds no data.p_content text (%s); "
            "keeping the text",
            doc.ok() ? content.typeName() : engine::printableForLog(doc.error()).c_str());
        return;
    }
    const std::string html = content.asString();
    ENGINE_LOG_DEBUG("http yinsizhengce neirong:%s", engine::printableForLog(html).c_str());
    decodeNeiRong(html);
}

std::vector<std::string> YinSiZhengCeManager::decodeNeiRongQie(const std::string& text,
                                                               const std::string& separator) {
    std::vector<std::string> pieces = VexoData::getStringVector(text, separator);
    // Callers can count on at least one piece, so a text without the separator is still decoded.
    if (pieces.empty())
        pieces.push_back(text);
    return pieces;
}

std::string YinSiZhengCeManager::decodeNeiRongQu(const std::string& line) {
    // Tags: from each '<' through the next '>' is dropped; a '<' without a later '>' stays with
    // the rest of the line. One pass: what lies before a dropped tag holds no '<'.
    std::string text;
    size_t at = 0;
    for (;;) {
        const size_t open = line.find('<', at);
        if (open == std::string::npos)
            break;
        const size_t close = line.find('>', open);
        if (close == std::string::npos)
            break;
        text.append(line, at, open - at);
        at = close + 1;
    }
    // A line without tags, such as "x < y", is copied whole here.
    text.append(line, at, std::string::npos);

    // Character references: the common named ones and the numeric ones become their
    // characters; anything else from a '&' to the next ';' becomes one space. The scan goes on
    // after what was put in, so "&amp;lt;" gives "&lt;" and not "<".
    std::string out;
    // Only after the tags are gone: a "&lt;" decoded here stays as text, while decoded earlier it
    // could open a tag and be dropped with what follows.
    at = 0;
    for (;;) {
        const size_t amp = text.find('&', at);
        if (amp == std::string::npos)
            break;
        const size_t semi = text.find(';', amp);
        if (semi == std::string::npos)
            break;
        out.append(text, at, amp - at);
        const std::string character =
            decodeHtmlEntity(std::string_view(text).substr(amp + 1, semi - amp - 1));
        out += character.empty() ? std::string(" ") : character;
        at = semi + 1;
    }
    out.append(text, at, std::string::npos);
    return out;
}

void YinSiZhengCeManager::decodeNeiRong(const std::string& html) {
    std::string out;
    // Split before decodeNeiRongQu runs, as that would drop the separators along with the other
    // tags.
    for (const std::string& paragraph : decodeNeiRongQie(html, "</p>")) {
        for (const std::string& line : decodeNeiRongQie(paragraph, "<br/>")) {
            out += decodeNeiRongQu(line);
            // Even an empty answer gives one line end, so the kept text is not empty and the
            // viewer stops asking.
            out += "\n";
        }
    }
    setYinSiNeiRong(out);
}
