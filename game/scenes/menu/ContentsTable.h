#pragma once

// The fixed description of every menu page: id, navigation title, info-ticker text and whether it is a
// sub-page (short title and back button) rather than a tab's top page. `ContentsArea::initContentsInfo`
// reads the entry of the page's class. Ids are not unique: the quest result and the home web page are
// both 0, and the party editor changes its 24 to 1000 once built, which is how the menu recognises it.
namespace Fenwaro::Scenes::Menu {

struct ContentsInfo {
    int id;
    const char* title;
    const char* info;
    bool subPage;
};

// Specialised for each page class below; a class without an entry does not compile as a page.
template <class T>
struct ContentsInfoOf;

#define FENWARO_MENU_CONTENTS(Class, id, title, info, subPage)         \
    class Class;                                                       \
    template <>                                                        \
    struct ContentsInfoOf<Class> {                                     \
        static constexpr ContentsInfo value{id, title, info, subPage}; \
    };

inline constexpr const char* kContentsNotReadyTitle = "用意されていません。";

// clang-format off
FENWARO_MENU_CONTENTS(QuestResultContents, 0, kContentsNotReadyTitle, "", true)
FENWARO_MENU_CONTENTS(HomeOtherWebContents, 0, kContentsNotReadyTitle, "", true)
FENWARO_MENU_CONTENTS(HomeTopContents, 1, "ホーム", "その他からユーザー情報の確認やヘルプからゲーム説明を見ることが出来ます。", false)
FENWARO_MENU_CONTENTS(FriendMailContents, 3, "運営メール/友だち承認", "※注意：メールは100通を越えると古い順に消去されます！　運営からのメール確認や友だち登録の承諾をすることが出来ます。", true)
FENWARO_MENU_CONTENTS(HomeHelpTopContents, 4, "ヘルプ", "ゲームに関してのヘルプを見ることが出来ます。", true)
FENWARO_MENU_CONTENTS(HomeHelpCategoryTopContents, 5, "", "", true)
FENWARO_MENU_CONTENTS(HomeHelpEachContents, 6, "", "", true)
FENWARO_MENU_CONTENTS(HomeOtherTopContents, 8, "その他", "ゲーム設定やユーザー情報を見ることが出来ます。", true)
FENWARO_MENU_CONTENTS(HomeOtherOptionContents, 9, "ゲームオプション", "BGMと効果音の設定を行うが出来ます。", true)
FENWARO_MENU_CONTENTS(HomeOtherUserInfoContents, 10, "ユーザー情報", "あなたの情報を確認することが出来ます。", true)
FENWARO_MENU_CONTENTS(HomeOtherChangeNameContents, 11, "名前変更", "あなたの名前を変えることが出来ます。", true)
FENWARO_MENU_CONTENTS(HomeOtherChangeIntroduceContents, 12, "自己紹介文編集", "自己紹介文を編集することが出来ます。", true)
FENWARO_MENU_CONTENTS(HomeOtherCouponContents, 13, "シリアルコード入力", "", true)
FENWARO_MENU_CONTENTS(HomeOtherDataMigrateTopContents, 14, "機種変更", "ゲームデータの引き継ぎを行うことが出来ます。", true)
FENWARO_MENU_CONTENTS(HomeOtherDataMigrateCodeContents, 15, "機種変更コード発行", "発行されたコードは運営メールから確認することが出来ます。発行後はアプリを再起動してください。", true)
FENWARO_MENU_CONTENTS(QuestTopContents, 17, "クエスト", "クエストの種類を選択してください。", false)
FENWARO_MENU_CONTENTS(QuestDungeonContents, 18, "ノーマルクエスト", "行き先のクエストを選んでください。", true)
FENWARO_MENU_CONTENTS(QuestStageContents, 19, "ステージのそれぞれの名前が入ります", "行き先のステージを選んでください。", true)
FENWARO_MENU_CONTENTS(QuestFriendContents, 20, "友だち選択", "一緒に連れて行くプレイヤーを選んでください。ゼルバクを長押しでステータスが表示されます。", true)
FENWARO_MENU_CONTENTS(QuestSelectPartyContents, 21, "パーティ確認", "このパーティで挑戦する場合は”挑戦する”を押してください。", true)
FENWARO_MENU_CONTENTS(ZelvakTopContents, 23, "ゼルバク", "ゼルバクの編成、強化や進化などが行えます。", false)
FENWARO_MENU_CONTENTS(ZelvakEditContents, 24, "パーティ編成", "パーティを最大で５パターン編成することが出来ます。", true)
FENWARO_MENU_CONTENTS(ZelvakReinforceBaseSelectContents, 25, "ゼルバク強化", "強化したいゼルバクを選んでください。", true)
FENWARO_MENU_CONTENTS(ZelvakReinforceContents, 26, "ゼルバク強化", "ゼルバクを強化することが出来ます。", true)
FENWARO_MENU_CONTENTS(ZelvakReinforceMaterialSelectContents, 27, "そざいゼルバク選択", "強化に使用するそざいゼルバクを最大で５体まで選べます。", true)
FENWARO_MENU_CONTENTS(ZelvakEvolutionSelectContents, 28, "ベースゼルバク選択", "進化させたいゼルバクを選んでください。", true)
FENWARO_MENU_CONTENTS(ZelvakEvolutionContents, 29, "ゼルバク進化", "最大レベルに到達したゼルバクのみ進化合成を行えます。", true)
FENWARO_MENU_CONTENTS(ZelvakLibraryContents, 30, "ゼルバクずかん", "獲得、遭遇済みのゼルバクのみ表示されています。", true)
FENWARO_MENU_CONTENTS(ZelvakSellContents, 31, "ゼルバク売却", "売却するゼルバクを最大10体まで選べます。", true)
FENWARO_MENU_CONTENTS(ZelvakBoxContents, 32, "ゼルバクボックス", "所持しているゼルバクの一覧を見ることが出来ます。", true)
FENWARO_MENU_CONTENTS(ShopTopContents, 34, "お店", "ゼルバク石を使って体力の回復やボックス、友だち最大数の拡張が出来ます。", false)
FENWARO_MENU_CONTENTS(ShopRecoverStaminaContents, 38, "体力回復", "ゼルバク石を１個消費して体力を回復することが出来ます。", true)
FENWARO_MENU_CONTENTS(ShopExpandBoxContents, 39, "ゼルバクボックス拡張", "ゼルバク石を１個消費してゼルバクボックスを拡張することが出来ます。", true)
FENWARO_MENU_CONTENTS(ShopExpandFriendContents, 40, "友だち最大数拡張", "ゼルバク石を１個消費して友だち最大数を増やすことが出来ます。", true)
FENWARO_MENU_CONTENTS(GachaTopContents, 42, "ガチャ", "引くガチャを選択してください。", false)
FENWARO_MENU_CONTENTS(GachaFriendContents, 43, "友だちガチャ", "素材などが手に入る友だちポイントを消費して引けるガチャです。", true)
FENWARO_MENU_CONTENTS(GachaZelvakStoneContents, 44, "レアガチャ", "強力なゼルバクが手に入るゼルバク石を消費して引けるプレミアムなガチャです。", true)
FENWARO_MENU_CONTENTS(FriendTopContents, 46, "友だち", "友だちの一覧確認や、友だちを検索することが出来ます。", false)
FENWARO_MENU_CONTENTS(FriendListContents, 47, "友だち一覧", "友だちになっているプレイヤーの一覧です。", true)
FENWARO_MENU_CONTENTS(FriendSearchContents, 48, "友だちID検索", "相手のユーザーIDを入力して特定のプレイヤーを検索することが出来ます。", true)
// clang-format on

#undef FENWARO_MENU_CONTENTS

}  // namespace Fenwaro::Scenes::Menu
