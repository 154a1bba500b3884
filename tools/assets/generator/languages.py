"""The twelve language files: property-list arrays of dictionaries with "id" and "info"."""
from xml.sax.saxutils import escape

IDS = ["start", "ok", "again", "back", "agree", "disagree", "privacy", "rate", "more_games",
       "loading"]

TEXTS = {
    "zhongwen": ["开始", "确定", "再来一次", "返回", "同意", "不同意", "隐私政策", "给我们评分",
                 "更多游戏", "加载中……"],
    "yingyu": ["Start", "OK", "Again", "Back", "Agree", "Disagree", "Privacy policy", "Rate us",
               "More games", "Loading..."],
    "alaboyu": ["ابدأ", "موافق", "مرة أخرى", "رجوع", "أوافق", "لا أوافق", "سياسة الخصوصية",
                "قيّمنا", "المزيد من الألعاب", "جارٍ التحميل..."],
    "putaoyayu": ["Começar", "OK", "De novo", "Voltar", "Concordo", "Não concordo",
                  "Política de privacidade", "Avalie-nos", "Mais jogos", "Carregando..."],
    "xibanyayu": ["Empezar", "Aceptar", "Otra vez", "Volver", "Acepto", "No acepto",
                  "Política de privacidad", "Valóranos", "Más juegos", "Cargando..."],
    "yuenanyu": ["Bắt đầu", "OK", "Chơi lại", "Quay lại", "Đồng ý", "Không đồng ý",
                 "Chính sách riêng tư", "Đánh giá", "Thêm trò chơi", "Đang tải..."],
    "yinniyu": ["Mulai", "OK", "Lagi", "Kembali", "Setuju", "Tidak setuju", "Kebijakan privasi",
                "Beri nilai", "Game lainnya", "Memuat..."],
    "eyu": ["Начать", "ОК", "Ещё раз", "Назад", "Согласен", "Не согласен",
            "Политика конфиденциальности", "Оцените нас", "Другие игры", "Загрузка..."],
    "fayu": ["Commencer", "OK", "Encore", "Retour", "J'accepte", "Je refuse",
             "Politique de confidentialité", "Notez-nous", "Plus de jeux", "Chargement..."],
    "hanyu": ["시작", "확인", "다시", "뒤로", "동의", "동의 안 함", "개인정보 처리방침", "평가하기",
              "더 많은 게임", "로딩 중..."],
    "riyu": ["スタート", "OK", "もう一度", "戻る", "同意する", "同意しない", "プライバシーポリシー",
             "評価する", "他のゲーム", "読み込み中..."],
    "taiyu": ["เริ่ม", "ตกลง", "อีกครั้ง", "กลับ", "ยอมรับ", "ไม่ยอมรับ", "นโยบายความเป็นส่วนตัว",
              "ให้คะแนน", "เกมเพิ่มเติม", "กำลังโหลด..."],
}


def build(name):
    key = name[len("language/language_"):-len(".xml")]
    texts = TEXTS[key]
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
             '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', "<array>"]
    for ident, info in zip(IDS, texts):
        lines += ["\t<dict>", "\t\t<key>id</key>", "\t\t<string>%s</string>" % escape(ident),
                  "\t\t<key>info</key>", "\t\t<string>%s</string>" % escape(info), "\t</dict>"]
    lines += ["</array>", "</plist>", ""]
    return "\n".join(lines)
