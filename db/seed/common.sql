-- Standard values of the common database: the personnel system and the
-- access items that are not menu items (screens, alerts, buttons, tab pages
-- and views of the employee window). Menu items are added by the menu
-- synchronisation.

INSERT INTO uSystem (SystemSN, SystemNO, Sharh) VALUES (1, 19, 'سیستم پرسنلی');

INSERT INTO uAccess (SystemID, AccessNO, AccessSN, Name, Sharh, DefaultEnable, Type) VALUES (1, 1, 0.021, 'FrmEtmamOlad', 'هشدار پایان حق اولاد', 0, 'Frm');
INSERT INTO uAccess (SystemID, AccessNO, AccessSN, Name, Sharh, DefaultEnable, Type) VALUES (1, 2, 0.021, 'FrmEtmamgarardad', 'هشدار پایان قرارداد', 0, 'Frm');
INSERT INTO uAccess (SystemID, AccessNO, AccessSN, Name, Sharh, DefaultEnable, Type) VALUES (1, 3, 0.021, 'FrmCheckNewHokm', 'هشدار احکام جدید', 0, 'Frm');
INSERT INTO uAccess (SystemID, AccessNO, AccessSN, Name, Sharh, DefaultEnable, Type) VALUES (1, 4, 0.021, 'FrmCheckPersonelStatus', 'کنترل وضعیت پرسنل', 0, 'Frm');
INSERT INTO uAccess (SystemID, AccessNO, AccessSN, Name, Sharh, DefaultEnable, Type) VALUES (1, 5, 0.021, 'AlarmSanavat', 'هشدار سنوات', 0, 'Alarm');
INSERT INTO uAccess (SystemID, AccessNO, AccessSN, Name, Sharh, DefaultEnable, Type) VALUES (1, 6, 0.021, 'AlarmBirthDay', 'هشدار تولد', 0, 'Alarm');
INSERT INTO uAccess (SystemID, AccessNO, AccessSN, Name, Sharh, DefaultEnable, Type) VALUES (1, 7, 0.021, 'AlarmFamilyOld', 'هشدار سن فرزندان', 0, 'Alarm');
INSERT INTO uAccess (SystemID, AccessNO, AccessSN, Name, Sharh, DefaultEnable, Type) VALUES (1, 8, 0.021, 'AlarmMandegariPost', 'هشدار حق ماندگاری پست', 0, 'Alarm');
INSERT INTO uAccess (SystemID, AccessNO, AccessSN, Name, Sharh, DefaultEnable, Type) VALUES (1, 9, 0.021, 'cmdLoadPic', 'بارگذاری عکس', 0, 'Cmd');
INSERT INTO uAccess (SystemID, AccessNO, AccessSN, Name, Sharh, DefaultEnable, Type) VALUES (1, 10, 0.021, 'cmdDelete', 'حذف', 0, 'Cmd');
INSERT INTO uAccess (SystemID, AccessNO, AccessSN, Name, Sharh, DefaultEnable, Type) VALUES (1, 11, 0.021, 'cmdPerOld', 'پرسنل غیرفعال', 0, 'Cmd');
INSERT INTO uAccess (SystemID, AccessNO, AccessSN, Name, Sharh, DefaultEnable, Type) VALUES (1, 12, 0.021, 'cmdHokm', 'احکام', 0, 'Cmd');
INSERT INTO uAccess (SystemID, AccessNO, AccessSN, Name, Sharh, DefaultEnable, Type) VALUES (1, 13, 0.021, 'cmdShowHideCols', 'نمایش ستون‌ها', 0, 'Cmd');
INSERT INTO uAccess (SystemID, AccessNO, AccessSN, Name, Sharh, DefaultEnable, Type) VALUES (1, 14, 0.021, 'personel', 'اطلاعات پرسنلی', 0, 'Tab');
INSERT INTO uAccess (SystemID, AccessNO, AccessSN, Name, Sharh, DefaultEnable, Type) VALUES (1, 15, 0.021, 'KasrMadarek', 'کسر مدارک', 0, 'Tab');
INSERT INTO uAccess (SystemID, AccessNO, AccessSN, Name, Sharh, DefaultEnable, Type) VALUES (1, 16, 0.021, 'SavabeqTahsili', 'سوابق تحصیلی', 0, 'Tab');
INSERT INTO uAccess (SystemID, AccessNO, AccessSN, Name, Sharh, DefaultEnable, Type) VALUES (1, 17, 0.021, 'SabeqehKAreQabli', 'سوابق کاری', 0, 'Tab');
INSERT INTO uAccess (SystemID, AccessNO, AccessSN, Name, Sharh, DefaultEnable, Type) VALUES (1, 18, 0.021, 'Language', 'زبان‌های خارجی', 0, 'Tab');
INSERT INTO uAccess (SystemID, AccessNO, AccessSN, Name, Sharh, DefaultEnable, Type) VALUES (1, 19, 0.021, 'Family', 'افراد تحت تکفل', 0, 'Tab');
INSERT INTO uAccess (SystemID, AccessNO, AccessSN, Name, Sharh, DefaultEnable, Type) VALUES (1, 20, 0.021, 'Amozeshi', 'دوره‌های آموزشی', 0, 'Tab');
INSERT INTO uAccess (SystemID, AccessNO, AccessSN, Name, Sharh, DefaultEnable, Type) VALUES (1, 21, 0.021, 'Zamen', 'ضامن‌ها', 0, 'View');
INSERT INTO uAccess (SystemID, AccessNO, AccessSN, Name, Sharh, DefaultEnable, Type) VALUES (1, 22, 0.021, 'Moaref', 'معرف‌ها', 0, 'View');
INSERT INTO uAccess (SystemID, AccessNO, AccessSN, Name, Sharh, DefaultEnable, Type) VALUES (1, 23, 0.021, 'UnKnown', 'نامشخص', 0, 'View');
