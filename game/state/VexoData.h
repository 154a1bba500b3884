#pragma once

#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/render/RenderTexture.h"

// The record of the current play-through that the screens hand to one another: the chosen
// model, the order card, the donut actually made, the chosen box and ribbon, the captured
// pictures and the apps the host reports as installed. Nothing here is saved; every launch
// starts from the defaults.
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

    virtual bool getFirstHome() const { return firstHome_; }
    virtual void setFirstHome(bool v) { firstHome_ = v; }
    virtual int getDressHeZi() const { return dressHeZi_; }
    virtual void setDressHeZi(int v) { dressHeZi_ = v; }
    virtual int getDressCaiDai() const { return dressCaiDai_; }
    virtual void setDressCaiDai(int v) { dressCaiDai_ = v; }
    virtual int getSelectModel() const { return selectModel_; }
    virtual void setSelectModel(int v) { selectModel_ = v; }
    virtual int getTianQuanYangShi() const { return tianQuanYangShi_; }
    virtual void setTianQuanYangShi(int v) { tianQuanYangShi_ = v; }
    virtual int getTianQuanYanSe() const { return tianQuanYanSe_; }
    virtual void setTianQuanYanSe(int v) { tianQuanYanSe_ = v; }
    virtual int getTianQuanJiang() const { return tianQuanJiang_; }
    virtual void setTianQuanJiang(int v) { tianQuanJiang_ = v; }
    virtual int getTianQuanCaiLiao1() const { return tianQuanCaiLiao1_; }
    virtual void setTianQuanCaiLiao1(int v) { tianQuanCaiLiao1_ = v; }
    virtual int getTianQuanCaiLiao2() const { return tianQuanCaiLiao2_; }
    virtual void setTianQuanCaiLiao2(int v) { tianQuanCaiLiao2_ = v; }
    virtual int getXuQiuTianQuanYangShi() const { return xuQiuTianQuanYangShi_; }
    virtual void setXuQiuTianQuanYangShi(int v) { xuQiuTianQuanYangShi_ = v; }
    virtual int getXuQiuTianQuanYanSe() const { return xuQiuTianQuanYanSe_; }
    virtual void setXuQiuTianQuanYanSe(int v) { xuQiuTianQuanYanSe_ = v; }
    virtual int getXuQiuTianQuanJiang() const { return xuQiuTianQuanJiang_; }
    virtual void setXuQiuTianQuanJiang(int v) { xuQiuTianQuanJiang_ = v; }
    virtual int getXuQiuTianQuanCaiLiao1() const { return xuQiuTianQuanCaiLiao1_; }
    virtual void setXuQiuTianQuanCaiLiao1(int v) { xuQiuTianQuanCaiLiao1_ = v; }
    virtual int getXuQiuTianQuanCaiLiao2() const { return xuQiuTianQuanCaiLiao2_; }
    virtual void setXuQiuTianQuanCaiLiao2(int v) { xuQiuTianQuanCaiLiao2_ = v; }
    // The captured pictures (the filled box, the first and the second donut of the level). The
    // record holds one reference to each, so a picture outlives the screen that made it;
    // storing another releases the one it replaces, and a reset releases them all.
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
