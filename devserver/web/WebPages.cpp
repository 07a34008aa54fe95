/*
 * Serves a handful of fixed HTML pages that are compiled into the program. registerWebPages ties
 * each address to a handler built by page(), and that handler keeps just a pointer to its text.
 * When a request comes in, it sets the content type and hands over the whole text, so the answer
 * does not depend on anything in the request.
 */
#include "devserver/web/WebPages.h"

namespace devserver {

namespace {

// The markup follows the opening bracket directly, so the page starts with its doctype and not
// with a blank line. A closing bracket followed by a double quote would end the raw string, so
// page text must not contain that pair.
constexpr const char* kTermsPage = R"(<!DOCTYPE html>
<html lang="ja"><head><meta charset="utf-8"><title>利用規約</title></head>
<body>
<h1>利用規約</h1>
<p>この利用規約は、本アプリをご利用いただく際の条件を定めるものです。ご利用の前にお読みください。</p>
<h2>第1条（アカウント）</h2>
<p>ユーザーIDと引き継ぎコードは、ご本人が大切に保管してください。第三者に教えないでください。</p>
<h2>第2条（禁止事項）</h2>
<p>不正な手段でのデータの改変、他のユーザーへの迷惑行為、サーバーに過度な負荷をかける行為を禁止します。</p>
<h2>第3条（サービスの変更）</h2>
<p>運営は、予告なくサービスの内容を変更し、または提供を中止することがあります。</p>
<h2>第4条（免責）</h2>
<p>通信環境などによりサービスをご利用いただけない場合があります。あらかじめご了承ください。</p>
<p>以上の内容に同意いただける場合は、「同意する」をタッチしてください。</p>
</body></html>
)";

constexpr const char* kSwitchGuidePage = R"(<!DOCTYPE html>
<html lang="ja"><head><meta charset="utf-8"><title>機種変更ガイド</title></head>
<body>
<h1>機種変更ガイド</h1>
<p>新しい端末へデータを引き継ぐ手順です。</p>
<h2>1. 今までの端末で</h2>
<p>「その他」から引き継ぎコードを発行し、ユーザーIDと一緒に控えてください。</p>
<h2>2. 新しい端末で</h2>
<p>タイトル画面の「引き継ぎ」をタッチし、ユーザーIDと引き継ぎコードを入力してください。</p>
<p>引き継ぎが終わると、今までの端末ではそのデータを使えなくなります。</p>
</body></html>
)";

// The maker's other fixed pages, short stand-ins with their headings.
constexpr const char* kPrivacyPage = R"(<!DOCTYPE html>
<html lang="ja"><head><meta charset="utf-8"><title>プライバシーポリシー</title></head>
<body>
<h1>プライバシーポリシー</h1>
<p>本アプリは、ゲームの提供に必要な範囲でユーザーIDと端末の情報を扱います。</p>
<p>取得した情報は、ゲームの運営とお問い合わせへの対応のためにのみ使います。</p>
</body></html>
)";

constexpr const char* kFundSettlementPage = R"(<!DOCTYPE html>
<html lang="ja"><head><meta charset="utf-8"><title>資金決済法に基づく表示</title></head>
<body>
<h1>資金決済法に基づく表示</h1>
<p>ゼルバク石は、アプリ内でのみ使える前払式の支払手段です。</p>
<p>有効期限はありません。払い戻しはいたしません。</p>
</body></html>
)";

constexpr const char* kCommercialTransactionsPage = R"(<!DOCTYPE html>
<html lang="ja"><head><meta charset="utf-8"><title>特定商取引に基づく表示</title></head>
<body>
<h1>特定商取引に基づく表示</h1>
<p>販売価格は購入画面に表示します。代金は購入時にお支払いいただきます。</p>
<p>商品の性質上、購入後の返品はお受けできません。</p>
</body></html>
)";

constexpr const char* kCopyrightPage = R"(<!DOCTYPE html>
<html lang="ja"><head><meta charset="utf-8"><title>コピーライト</title></head>
<body>
<h1>コピーライト</h1>
<p>本アプリの文章、画像、音声の権利は運営に帰属します。</p>
</body></html>
)";

constexpr const char* kContactPage = R"(<!DOCTYPE html>
<html lang="ja"><head><meta charset="utf-8"><title>お問い合わせ</title></head>
<body>
<h1>お問い合わせ</h1>
<p>ゲーム内の「その他」にあるユーザーIDを添えて、お問い合わせください。</p>
</body></html>
)";

// The handler captures the pointer, not the text, so `html` must live as long as the router can
// call it. The constants above have static lifetime and meet that.
Handler page(const char* html) {
    return [html](const Request&, Response& res) {
        res.contentType = "text/html; charset=utf-8";
        res.body = html;
    };
}

}  // namespace

// A new page needs a constant above and a line here.
void registerWebPages(Router& router) {
    router.get("/kiyaku/kiyaku.html", page(kTermsPage));
    router.get("/kiyaku/switch.html", page(kSwitchGuidePage));
    router.get("/kiyaku/privacy.html", page(kPrivacyPage));
    router.get("/kiyaku/shikin.html", page(kFundSettlementPage));
    router.get("/kiyaku/tokusho.html", page(kCommercialTransactionsPage));
    router.get("/kiyaku/copyright.html", page(kCopyrightPage));
    router.get("/zelvak_tirmel/contact.html", page(kContactPage));
}

}  // namespace devserver
