#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "game/data/resources/ZelvakResourceFileUpdateListener.h"
#include "game/data/resources/ZelvakResourceListUpdateListener.h"
#include "game/scenes/menu/ContentsAreaCreateHelper.h"
#include "game/scenes/menu/debug/M2ContentsInfo.h"
#include "game/scenes/menu/widgets/TableContentsNormalBase.h"
#include "keltra/services/APIManager.h"
#include "keltra/services/DownloaderListener.h"

namespace Fenwaro::Scenes::Menu {

// A developer page whose entries exercise the utility library and a few server calls by hand: test
// downloads, a request manager of its own, the MessagePack converter, the account calls, an encrypted
// picture, the resource update, the dialogs, the file store and a quest start. Outcomes are logged or
// shown; test keys and addresses come from M2TestSettings. The account it is logged in with survives
// the create test: the stored id and UUID are put back once the answer is in.
class M2TestContents : public ContentsAreaCreateHelper<M2TestContents>,
                       public TableContentsNormalBase,
                       public Keltra::DownloaderListener,
                       public Data::Resources::ZelvakResourceListUpdateListener,
                       public Data::Resources::ZelvakResourceFileUpdateListener {
public:
    enum Entry : int {
        DownloadTest,
        DownloadAndSaveTest,
        APIManagerGet,
        APIManagerPost,
        ConverterTest,
        UserStatusTest,
        ApplicationInfoTest,
        GenerateUUIDTest,
        UserCreateTest,
        UserLoginTest,
        DLCryptImageTest,
        ResourceManagerTest,
        LambdaDialogTest,
        YesNoDialogTest,
        FileUtilsTest,
        QuestStageTest,
        EntryCount
    };
    static const std::array<const char*, EntryCount> kEntries;

    // Downloader tags.
    static constexpr int kTagDownload = 0;
    static constexpr int kTagDownloadAndSave = 1;
    static constexpr int kTagCryptImage = 2;
    // Request tags.
    static constexpr int kTagAPIManagerGet = 0;
    static constexpr int kTagUserStatus = 1;
    static constexpr int kTagUserCreate = 2;
    static constexpr int kTagUserLogin = 3;
    static constexpr int kTagQuestStage = 5;

    static constexpr const char* kSavedPicture = "downloadtest_top.png";
    static constexpr const char* kCryptPicture = "mons_0001.bfe";
    static constexpr const char* kFileTestDirectory = "m2_runfileutiltest";
    // Tags of the pictures the downloads add to the page.
    static constexpr int kDownloadedSpriteTag = 1800;
    static constexpr int kCryptSpriteTag = 1801;

    // The converter's test map packed and decoded again.
    static engine::Value converterRoundTrip();

    ~M2TestContents() override;

    void initContents() override;
    void onFinishEnterAnimation() override {}
    void destructContents() override {}
    void runEnterAnimation(ContentsChangeDirection direction, float duration) override {
        TableContentsNormalBase::runEnterAnimation(direction, duration);
    }
    void runExitAnimation(ContentsChangeDirection direction, float duration) override {
        TableContentsNormalBase::runExitAnimation(direction, duration);
    }
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    // Runs one entry, as touching its cell does.
    void runEntry(int entry);

    void onDownloadSucceeded(int tag, engine::HttpResponse* response) override;
    void onDownloadFailed(int tag, engine::HttpResponse* response) override;
    void onDownloadDataSaveFailed(int tag, engine::HttpResponse* response) override;

    void onAPIRequestSucceeded(int tag, engine::HttpResponse* response) override;
    void onAPIRequestFailed(int tag, engine::HttpResponse* response) override;

    void onResourceListUpdateCompleted() override;
    void onResourceListUpdateFailed() override;
    void onStartResourceDownload(int count) override;
    void onResourceDownloaded(int done, int total, bool succeeded) override;
    void onFinishResourceDownload() override;
    void onAllResourceUpdated() override;
    void onResourceUpdateFailed() override;

private:
    void downloadTest(int tag);
    void apiManagerGet();
    void userCreateTest();
    void cryptImageTest();
    void resourceManagerTest();
    void yesNoDialogTest();
    void fileUtilsTest();
    void questStageTest();

    void addDownloadedSprite(const std::string& body);
    void showCryptPicture(const std::string& body);
    void restoreAccount();
    void showResourceDialog(const char* message);

    engine::RefPtr<Keltra::APIManager> mAPIManager;
    // The account stored before the create test, put back when its answer arrives.
    std::optional<std::pair<int, std::string>> mAccountBeforeCreate;
    bool mResourceUpdateRunning = false;
    int mResourceFilesFailed = 0;
};

}  // namespace Fenwaro::Scenes::Menu
