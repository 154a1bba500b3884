#pragma once

#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/render/RenderTexture.h"

// The record of the current play-through that the screens hand to one another: the chosen
// model, the order card, the donut actually made, the chosen box and ribbon, the captured
// pictures and the apps the host reports as installed. Nothing here is saved; every launch
// starts from the defaults. Item numbers are the tags of the items in the studio files; 0 means
// none wherever a field can be empty. The pinyin words are in docs/glossary.md.
class VexoData {
  public:
    VexoData(const VexoData&) = delete;
    VexoData& operator=(const VexoData&) = delete;

    static VexoData* getInstance();
    // Puts every field back to its default (a fresh launch, for tests).
    static void resetInstance();

    // Cuts `text` at every `separator`, left to right. Each piece before a separator is kept,
    // empty ones included; the rest after the last separator only when it is not empty.
    static std::vector<std::string> getStringVector(const std::string& text,
                                                    const std::string& separator);

    // Set once the home screen has been reached in this run: only the first arrival starts the
    // music and the policy text's download.
    virtual bool getFirstHome() const { return firstHome_; }
    virtual void setFirstHome(bool v) { firstHome_ = v; }
    // The box (HeZi) chosen on the packaging screen, 1..12; 0 = none chosen yet.
    virtual int getDressHeZi() const { return dressHeZi_; }
    virtual void setDressHeZi(int v) { dressHeZi_ = v; }
    // The ribbon (CaiDai) chosen on the packaging screen, 1..12; 0 = none chosen yet.
    virtual int getDressCaiDai() const { return dressCaiDai_; }
    virtual void setDressCaiDai(int v) { dressCaiDai_ = v; }
    // The play model picked on the model selection: 1 = make freely (no order card), 2 = make to
    // a random order; 0 = none picked yet (set whenever the model selection is built). Starts
    // at 1.
    virtual int getSelectModel() const { return selectModel_; }
    virtual void setSelectModel(int v) { selectModel_ = v; }

    // The donut being made (TianQuan, short for TianTianQuan, the ring). Written by the stations
    // of the machine, read by the comparison and by the painters of every later screen.
    //
    // Ring shape (YangShi) pressed at the mold, 1..4 (the tag of the "xingzhuang" item); starts
    // at 1.
    virtual int getTianQuanYangShi() const { return tianQuanYangShi_; }
    virtual void setTianQuanYangShi(int v) { tianQuanYangShi_ = v; }
    // Dough flavour (YanSe, colour): 1 = plain, 2 = chocolate; starts at 1. Never chosen by the
    // player: the order card copies the ordered flavour, or sets 1 when there is no order.
    virtual int getTianQuanYanSe() const { return tianQuanYanSe_; }
    virtual void setTianQuanYanSe(int v) { tianQuanYanSe_ = v; }
    // Glaze (Jiang) applied at the decoration station, 1..8; 0 = none.
    virtual int getTianQuanJiang() const { return tianQuanJiang_; }
    virtual void setTianQuanJiang(int v) { tianQuanJiang_ = v; }
    // First topping (CaiLiao1, the drizzle), 1..6; 0 = none.
    virtual int getTianQuanCaiLiao1() const { return tianQuanCaiLiao1_; }
    virtual void setTianQuanCaiLiao1(int v) { tianQuanCaiLiao1_ = v; }
    // Second topping (CaiLiao2, the sprinkles), 7..12 (numbered on from the first toppings);
    // 0 = none.
    virtual int getTianQuanCaiLiao2() const { return tianQuanCaiLiao2_; }
    virtual void setTianQuanCaiLiao2(int v) { tianQuanCaiLiao2_ = v; }

    // The order (XuQiu) drawn by the order card when making to an order, the same numbers as
    // the donut's fields above; every field is 0 until an order has been drawn in this run.
    //
    // Ordered ring shape, 1..4.
    virtual int getXuQiuTianQuanYangShi() const { return xuQiuTianQuanYangShi_; }
    virtual void setXuQiuTianQuanYangShi(int v) { xuQiuTianQuanYangShi_ = v; }
    // Ordered dough flavour: 1 = plain, 2 = chocolate.
    virtual int getXuQiuTianQuanYanSe() const { return xuQiuTianQuanYanSe_; }
    virtual void setXuQiuTianQuanYanSe(int v) { xuQiuTianQuanYanSe_ = v; }
    // Ordered glaze, 1..8.
    virtual int getXuQiuTianQuanJiang() const { return xuQiuTianQuanJiang_; }
    virtual void setXuQiuTianQuanJiang(int v) { xuQiuTianQuanJiang_ = v; }
    // Ordered first topping (drizzle), 1..6.
    virtual int getXuQiuTianQuanCaiLiao1() const { return xuQiuTianQuanCaiLiao1_; }
    virtual void setXuQiuTianQuanCaiLiao1(int v) { xuQiuTianQuanCaiLiao1_ = v; }
    // Ordered second topping (sprinkles), 7..12.
    virtual int getXuQiuTianQuanCaiLiao2() const { return xuQiuTianQuanCaiLiao2_; }
    virtual void setXuQiuTianQuanCaiLiao2(int v) { xuQiuTianQuanCaiLiao2_ = v; }
    // The captured pictures (null until taken): the filled box (SaveFace, taken when the
    // packaging screen is left, eaten on the show) and the first and the second donut of the
    // level (SaveTianTianQuan1 / 2, taken when each one's decoration is done, shown on the
    // packaging screen). The record holds one reference to each, so a picture outlives the
    // screen that made it; storing another releases the one it replaces, and a reset releases
    // them all.
    virtual engine::RenderTexture* getSaveFace() const { return saveFace_.get(); }
    virtual void setSaveFace(engine::RenderTexture* v) { saveFace_ = v; }
    virtual engine::RenderTexture* getSaveTianTianQuan1() const { return saveTianTianQuan1_.get(); }
    virtual void setSaveTianTianQuan1(engine::RenderTexture* v) { saveTianTianQuan1_ = v; }
    virtual engine::RenderTexture* getSaveTianTianQuan2() const { return saveTianTianQuan2_.get(); }
    virtual void setSaveTianTianQuan2(engine::RenderTexture* v) { saveTianTianQuan2_ = v; }
    // Package ids of the apps installed on the device, as the host last reported them.
    virtual std::vector<std::string> getAppList() const { return appList_; }
    virtual void setAppList(const std::vector<std::string>& v) { appList_ = v; }

  protected:
    VexoData() = default;
    virtual ~VexoData() = default;

  private:
    bool firstHome_ = false;
    int dressHeZi_ = 0;
    int dressCaiDai_ = 0;
    int selectModel_ = 1;
    int tianQuanYangShi_ = 1;
    int tianQuanYanSe_ = 1;
    int tianQuanJiang_ = 0;
    int tianQuanCaiLiao1_ = 0;
    int tianQuanCaiLiao2_ = 0;
    int xuQiuTianQuanYangShi_ = 0;
    int xuQiuTianQuanYanSe_ = 0;
    int xuQiuTianQuanJiang_ = 0;
    int xuQiuTianQuanCaiLiao1_ = 0;
    int xuQiuTianQuanCaiLiao2_ = 0;
    engine::RefPtr<engine::RenderTexture> saveFace_;
    engine::RefPtr<engine::RenderTexture> saveTianTianQuan1_;
    engine::RefPtr<engine::RenderTexture> saveTianTianQuan2_;
    std::vector<std::string> appList_;
};
