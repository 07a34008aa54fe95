-- Players the local server starts with. Loaded once, into a database without players.
-- 1: a fresh player. 2: mid-game, with creatures, parties, a friend, mail and progress.
-- 3 and 4: others to help in quests and to befriend.
INSERT INTO users (id, uuid, name, introduce, level, exp, money, stones, friend_point, stamina_full_at,
                   max_zelvak_box, max_friends, party_id, start_date)
VALUES
  (1, '00000000-0000-4000-8000-000000000001', 'はじめ', 'よろしく', 1, 0, 1000, 5, 0, 0, 40, 20, 1, 1767225600),
  (2, '00000000-0000-4000-8000-000000000002', 'ナカバ', '毎日ログイン中', 12, 2500, 48000, 23, 1250, 0, 60, 30, 1, 1767225600),
  (3, '00000000-0000-4000-8000-000000000003', 'トモ', 'フレンド募集中', 30, 42000, 90000, 10, 300, 0, 80, 40, 1, 1767225600),
  (4, '00000000-0000-4000-8000-000000000004', 'ヘルパー', 'いつでも助っ人', 45, 150000, 5000, 0, 0, 0, 100, 50, 1, 1767225600);

INSERT INTO user_zelvaks (id, user_id, zelvak_id, exp, level, hp_bonus, attack_bonus, recovery_bonus, skill_lv, assist_skill_lv)
VALUES
  (1, 1, 1, 0, 1, 0, 0, 0, 1, 1),
  (2, 2, 2, 5200, 18, 2, 1, 0, 2, 1),
  (3, 2, 5, 3100, 14, 0, 0, 0, 1, 1),
  (4, 2, 8, 4100, 8, 0, 0, 0, 1, 1),
  (5, 2, 26, 0, 1, 0, 0, 0, 1, 1),
  (6, 2, 28, 0, 1, 0, 0, 0, 1, 1),
  (7, 3, 17, 80000, 40, 5, 5, 5, 3, 1),
  (8, 3, 12, 20000, 25, 0, 0, 0, 1, 1),
  (9, 4, 36, 250000, 60, 10, 10, 10, 5, 1),
  (10, 2, 1, 9000, 20, 0, 0, 0, 1, 1),
  (11, 2, 27, 0, 1, 0, 0, 0, 1, 1);

INSERT INTO parties (user_id, party_id, boss, m1, m2, m3, m4)
VALUES
  (1, 1, 1, -1, -1, -1, -1),
  (2, 1, 2, 3, -1, -1, -1),
  (2, 2, 3, 4, -1, -1, -1),
  (3, 1, 7, 8, -1, -1, -1),
  (4, 1, 9, -1, -1, -1, -1);

INSERT INTO friends (user_id, friend_id) VALUES (2, 3), (3, 2);

INSERT INTO discoveries (user_id, zelvak_id, status)
VALUES (1, 1, 2), (2, 2, 2), (2, 5, 2), (2, 8, 2), (2, 26, 2), (2, 28, 2), (2, 1, 2), (2, 27, 2), (2, 30, 1),
       (3, 17, 2), (3, 12, 2), (4, 36, 2);

INSERT INTO stages (user_id, dungeon_id, stage_id, status)
VALUES (1, 1, 101, 1),
       (2, 1, 101, 2), (2, 1, 102, 2), (2, 1, 103, 2), (2, 2, 201, 2), (2, 2, 202, 1),
       (3, 1, 101, 2), (4, 1, 101, 2);

INSERT INTO user_mails (id, user_id, from_user_id, contents, status)
VALUES (1, 2, 4, 'フレンドになってください！', 0);

INSERT INTO operator_mails (id, user_id, zelvak_id, friend_point, zelvak_stones, send_date, contents, status)
VALUES (1, 1, -1, 0, 5, 1767225600, 'ようこそ！ゼルバク石5個をプレゼント。', 0),
       (2, 2, 27, 0, 0, 1767225600, 'イベント報酬のゼルバクです。', 0),
       (3, 2, -1, 100, 0, 1767225600, 'メンテナンスのお詫びです。', 1);
