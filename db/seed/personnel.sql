-- Standard values shipped with every personnel database: code tables that
-- no screen maintains, and the codes that queries and procedures rely on.
-- Tables with database-assigned keys are filled without keys (the rows get
-- 1, 2, ... in the order below).

-- Provinces of Iran and their main cities (the first city of each province
-- is its capital).

INSERT INTO Province (ProvinceID, ProvinceName) VALUES (1, 'تهران');
INSERT INTO Province (ProvinceID, ProvinceName) VALUES (2, 'آذربایجان شرقی');
INSERT INTO Province (ProvinceID, ProvinceName) VALUES (3, 'آذربایجان غربی');
INSERT INTO Province (ProvinceID, ProvinceName) VALUES (4, 'اردبیل');
INSERT INTO Province (ProvinceID, ProvinceName) VALUES (5, 'اصفهان');
INSERT INTO Province (ProvinceID, ProvinceName) VALUES (6, 'البرز');
INSERT INTO Province (ProvinceID, ProvinceName) VALUES (7, 'ایلام');
INSERT INTO Province (ProvinceID, ProvinceName) VALUES (8, 'بوشهر');
INSERT INTO Province (ProvinceID, ProvinceName) VALUES (9, 'چهارمحال و بختیاری');
INSERT INTO Province (ProvinceID, ProvinceName) VALUES (10, 'خراسان جنوبی');
INSERT INTO Province (ProvinceID, ProvinceName) VALUES (11, 'خراسان رضوی');
INSERT INTO Province (ProvinceID, ProvinceName) VALUES (12, 'خراسان شمالی');
INSERT INTO Province (ProvinceID, ProvinceName) VALUES (13, 'خوزستان');
INSERT INTO Province (ProvinceID, ProvinceName) VALUES (14, 'زنجان');
INSERT INTO Province (ProvinceID, ProvinceName) VALUES (15, 'سمنان');
INSERT INTO Province (ProvinceID, ProvinceName) VALUES (16, 'سیستان و بلوچستان');
INSERT INTO Province (ProvinceID, ProvinceName) VALUES (17, 'فارس');
INSERT INTO Province (ProvinceID, ProvinceName) VALUES (18, 'قزوین');
INSERT INTO Province (ProvinceID, ProvinceName) VALUES (19, 'قم');
INSERT INTO Province (ProvinceID, ProvinceName) VALUES (20, 'کردستان');
INSERT INTO Province (ProvinceID, ProvinceName) VALUES (21, 'کرمان');
INSERT INTO Province (ProvinceID, ProvinceName) VALUES (22, 'کرمانشاه');
INSERT INTO Province (ProvinceID, ProvinceName) VALUES (23, 'کهگیلویه و بویراحمد');
INSERT INTO Province (ProvinceID, ProvinceName) VALUES (24, 'گلستان');
INSERT INTO Province (ProvinceID, ProvinceName) VALUES (25, 'گیلان');
INSERT INTO Province (ProvinceID, ProvinceName) VALUES (26, 'لرستان');
INSERT INTO Province (ProvinceID, ProvinceName) VALUES (27, 'مازندران');
INSERT INTO Province (ProvinceID, ProvinceName) VALUES (28, 'مرکزی');
INSERT INTO Province (ProvinceID, ProvinceName) VALUES (29, 'هرمزگان');
INSERT INTO Province (ProvinceID, ProvinceName) VALUES (30, 'همدان');
INSERT INTO Province (ProvinceID, ProvinceName) VALUES (31, 'یزد');

INSERT INTO city (Cityname, ProvinceID) VALUES ('تهران', 1);
INSERT INTO city (Cityname, ProvinceID) VALUES ('اسلامشهر', 1);
INSERT INTO city (Cityname, ProvinceID) VALUES ('شهریار', 1);
INSERT INTO city (Cityname, ProvinceID) VALUES ('ورامین', 1);
INSERT INTO city (Cityname, ProvinceID) VALUES ('قدس', 1);
INSERT INTO city (Cityname, ProvinceID) VALUES ('ملارد', 1);
INSERT INTO city (Cityname, ProvinceID) VALUES ('پاکدشت', 1);
INSERT INTO city (Cityname, ProvinceID) VALUES ('رباط کریم', 1);
INSERT INTO city (Cityname, ProvinceID) VALUES ('دماوند', 1);
INSERT INTO city (Cityname, ProvinceID) VALUES ('پردیس', 1);
INSERT INTO city (Cityname, ProvinceID) VALUES ('تبریز', 2);
INSERT INTO city (Cityname, ProvinceID) VALUES ('مراغه', 2);
INSERT INTO city (Cityname, ProvinceID) VALUES ('مرند', 2);
INSERT INTO city (Cityname, ProvinceID) VALUES ('میانه', 2);
INSERT INTO city (Cityname, ProvinceID) VALUES ('اهر', 2);
INSERT INTO city (Cityname, ProvinceID) VALUES ('بناب', 2);
INSERT INTO city (Cityname, ProvinceID) VALUES ('ارومیه', 3);
INSERT INTO city (Cityname, ProvinceID) VALUES ('خوی', 3);
INSERT INTO city (Cityname, ProvinceID) VALUES ('مهاباد', 3);
INSERT INTO city (Cityname, ProvinceID) VALUES ('میاندوآب', 3);
INSERT INTO city (Cityname, ProvinceID) VALUES ('بوکان', 3);
INSERT INTO city (Cityname, ProvinceID) VALUES ('سلماس', 3);
INSERT INTO city (Cityname, ProvinceID) VALUES ('نقده', 3);
INSERT INTO city (Cityname, ProvinceID) VALUES ('اردبیل', 4);
INSERT INTO city (Cityname, ProvinceID) VALUES ('پارس آباد', 4);
INSERT INTO city (Cityname, ProvinceID) VALUES ('مشگین شهر', 4);
INSERT INTO city (Cityname, ProvinceID) VALUES ('خلخال', 4);
INSERT INTO city (Cityname, ProvinceID) VALUES ('اصفهان', 5);
INSERT INTO city (Cityname, ProvinceID) VALUES ('کاشان', 5);
INSERT INTO city (Cityname, ProvinceID) VALUES ('نجف آباد', 5);
INSERT INTO city (Cityname, ProvinceID) VALUES ('خمینی شهر', 5);
INSERT INTO city (Cityname, ProvinceID) VALUES ('شاهین شهر', 5);
INSERT INTO city (Cityname, ProvinceID) VALUES ('شهرضا', 5);
INSERT INTO city (Cityname, ProvinceID) VALUES ('فولادشهر', 5);
INSERT INTO city (Cityname, ProvinceID) VALUES ('کرج', 6);
INSERT INTO city (Cityname, ProvinceID) VALUES ('فردیس', 6);
INSERT INTO city (Cityname, ProvinceID) VALUES ('نظرآباد', 6);
INSERT INTO city (Cityname, ProvinceID) VALUES ('هشتگرد', 6);
INSERT INTO city (Cityname, ProvinceID) VALUES ('محمدشهر', 6);
INSERT INTO city (Cityname, ProvinceID) VALUES ('ایلام', 7);
INSERT INTO city (Cityname, ProvinceID) VALUES ('دهلران', 7);
INSERT INTO city (Cityname, ProvinceID) VALUES ('ایوان', 7);
INSERT INTO city (Cityname, ProvinceID) VALUES ('آبدانان', 7);
INSERT INTO city (Cityname, ProvinceID) VALUES ('بوشهر', 8);
INSERT INTO city (Cityname, ProvinceID) VALUES ('برازجان', 8);
INSERT INTO city (Cityname, ProvinceID) VALUES ('گناوه', 8);
INSERT INTO city (Cityname, ProvinceID) VALUES ('کنگان', 8);
INSERT INTO city (Cityname, ProvinceID) VALUES ('عسلویه', 8);
INSERT INTO city (Cityname, ProvinceID) VALUES ('شهرکرد', 9);
INSERT INTO city (Cityname, ProvinceID) VALUES ('بروجن', 9);
INSERT INTO city (Cityname, ProvinceID) VALUES ('فارسان', 9);
INSERT INTO city (Cityname, ProvinceID) VALUES ('لردگان', 9);
INSERT INTO city (Cityname, ProvinceID) VALUES ('بیرجند', 10);
INSERT INTO city (Cityname, ProvinceID) VALUES ('قائن', 10);
INSERT INTO city (Cityname, ProvinceID) VALUES ('طبس', 10);
INSERT INTO city (Cityname, ProvinceID) VALUES ('فردوس', 10);
INSERT INTO city (Cityname, ProvinceID) VALUES ('مشهد', 11);
INSERT INTO city (Cityname, ProvinceID) VALUES ('نیشابور', 11);
INSERT INTO city (Cityname, ProvinceID) VALUES ('سبزوار', 11);
INSERT INTO city (Cityname, ProvinceID) VALUES ('تربت حیدریه', 11);
INSERT INTO city (Cityname, ProvinceID) VALUES ('قوچان', 11);
INSERT INTO city (Cityname, ProvinceID) VALUES ('کاشمر', 11);
INSERT INTO city (Cityname, ProvinceID) VALUES ('تربت جام', 11);
INSERT INTO city (Cityname, ProvinceID) VALUES ('بجنورد', 12);
INSERT INTO city (Cityname, ProvinceID) VALUES ('شیروان', 12);
INSERT INTO city (Cityname, ProvinceID) VALUES ('اسفراین', 12);
INSERT INTO city (Cityname, ProvinceID) VALUES ('اهواز', 13);
INSERT INTO city (Cityname, ProvinceID) VALUES ('آبادان', 13);
INSERT INTO city (Cityname, ProvinceID) VALUES ('دزفول', 13);
INSERT INTO city (Cityname, ProvinceID) VALUES ('خرمشهر', 13);
INSERT INTO city (Cityname, ProvinceID) VALUES ('بندر ماهشهر', 13);
INSERT INTO city (Cityname, ProvinceID) VALUES ('اندیمشک', 13);
INSERT INTO city (Cityname, ProvinceID) VALUES ('بهبهان', 13);
INSERT INTO city (Cityname, ProvinceID) VALUES ('شوشتر', 13);
INSERT INTO city (Cityname, ProvinceID) VALUES ('مسجد سلیمان', 13);
INSERT INTO city (Cityname, ProvinceID) VALUES ('زنجان', 14);
INSERT INTO city (Cityname, ProvinceID) VALUES ('ابهر', 14);
INSERT INTO city (Cityname, ProvinceID) VALUES ('خرمدره', 14);
INSERT INTO city (Cityname, ProvinceID) VALUES ('سمنان', 15);
INSERT INTO city (Cityname, ProvinceID) VALUES ('شاهرود', 15);
INSERT INTO city (Cityname, ProvinceID) VALUES ('دامغان', 15);
INSERT INTO city (Cityname, ProvinceID) VALUES ('گرمسار', 15);
INSERT INTO city (Cityname, ProvinceID) VALUES ('زاهدان', 16);
INSERT INTO city (Cityname, ProvinceID) VALUES ('زابل', 16);
INSERT INTO city (Cityname, ProvinceID) VALUES ('چابهار', 16);
INSERT INTO city (Cityname, ProvinceID) VALUES ('ایرانشهر', 16);
INSERT INTO city (Cityname, ProvinceID) VALUES ('سراوان', 16);
INSERT INTO city (Cityname, ProvinceID) VALUES ('خاش', 16);
INSERT INTO city (Cityname, ProvinceID) VALUES ('شیراز', 17);
INSERT INTO city (Cityname, ProvinceID) VALUES ('مرودشت', 17);
INSERT INTO city (Cityname, ProvinceID) VALUES ('جهرم', 17);
INSERT INTO city (Cityname, ProvinceID) VALUES ('کازرون', 17);
INSERT INTO city (Cityname, ProvinceID) VALUES ('فسا', 17);
INSERT INTO city (Cityname, ProvinceID) VALUES ('لار', 17);
INSERT INTO city (Cityname, ProvinceID) VALUES ('داراب', 17);
INSERT INTO city (Cityname, ProvinceID) VALUES ('قزوین', 18);
INSERT INTO city (Cityname, ProvinceID) VALUES ('تاکستان', 18);
INSERT INTO city (Cityname, ProvinceID) VALUES ('الوند', 18);
INSERT INTO city (Cityname, ProvinceID) VALUES ('بوئین زهرا', 18);
INSERT INTO city (Cityname, ProvinceID) VALUES ('قم', 19);
INSERT INTO city (Cityname, ProvinceID) VALUES ('سنندج', 20);
INSERT INTO city (Cityname, ProvinceID) VALUES ('سقز', 20);
INSERT INTO city (Cityname, ProvinceID) VALUES ('مریوان', 20);
INSERT INTO city (Cityname, ProvinceID) VALUES ('بانه', 20);
INSERT INTO city (Cityname, ProvinceID) VALUES ('بیجار', 20);
INSERT INTO city (Cityname, ProvinceID) VALUES ('کرمان', 21);
INSERT INTO city (Cityname, ProvinceID) VALUES ('سیرجان', 21);
INSERT INTO city (Cityname, ProvinceID) VALUES ('رفسنجان', 21);
INSERT INTO city (Cityname, ProvinceID) VALUES ('جیرفت', 21);
INSERT INTO city (Cityname, ProvinceID) VALUES ('بم', 21);
INSERT INTO city (Cityname, ProvinceID) VALUES ('زرند', 21);
INSERT INTO city (Cityname, ProvinceID) VALUES ('کرمانشاه', 22);
INSERT INTO city (Cityname, ProvinceID) VALUES ('اسلام آباد غرب', 22);
INSERT INTO city (Cityname, ProvinceID) VALUES ('کنگاور', 22);
INSERT INTO city (Cityname, ProvinceID) VALUES ('هرسین', 22);
INSERT INTO city (Cityname, ProvinceID) VALUES ('سنقر', 22);
INSERT INTO city (Cityname, ProvinceID) VALUES ('یاسوج', 23);
INSERT INTO city (Cityname, ProvinceID) VALUES ('دوگنبدان', 23);
INSERT INTO city (Cityname, ProvinceID) VALUES ('دهدشت', 23);
INSERT INTO city (Cityname, ProvinceID) VALUES ('گرگان', 24);
INSERT INTO city (Cityname, ProvinceID) VALUES ('گنبد کاووس', 24);
INSERT INTO city (Cityname, ProvinceID) VALUES ('علی آباد کتول', 24);
INSERT INTO city (Cityname, ProvinceID) VALUES ('بندر ترکمن', 24);
INSERT INTO city (Cityname, ProvinceID) VALUES ('آق قلا', 24);
INSERT INTO city (Cityname, ProvinceID) VALUES ('رشت', 25);
INSERT INTO city (Cityname, ProvinceID) VALUES ('بندر انزلی', 25);
INSERT INTO city (Cityname, ProvinceID) VALUES ('لاهیجان', 25);
INSERT INTO city (Cityname, ProvinceID) VALUES ('لنگرود', 25);
INSERT INTO city (Cityname, ProvinceID) VALUES ('آستارا', 25);
INSERT INTO city (Cityname, ProvinceID) VALUES ('تالش', 25);
INSERT INTO city (Cityname, ProvinceID) VALUES ('رودسر', 25);
INSERT INTO city (Cityname, ProvinceID) VALUES ('خرم آباد', 26);
INSERT INTO city (Cityname, ProvinceID) VALUES ('بروجرد', 26);
INSERT INTO city (Cityname, ProvinceID) VALUES ('دورود', 26);
INSERT INTO city (Cityname, ProvinceID) VALUES ('الیگودرز', 26);
INSERT INTO city (Cityname, ProvinceID) VALUES ('کوهدشت', 26);
INSERT INTO city (Cityname, ProvinceID) VALUES ('ازنا', 26);
INSERT INTO city (Cityname, ProvinceID) VALUES ('ساری', 27);
INSERT INTO city (Cityname, ProvinceID) VALUES ('بابل', 27);
INSERT INTO city (Cityname, ProvinceID) VALUES ('آمل', 27);
INSERT INTO city (Cityname, ProvinceID) VALUES ('قائم شهر', 27);
INSERT INTO city (Cityname, ProvinceID) VALUES ('بهشهر', 27);
INSERT INTO city (Cityname, ProvinceID) VALUES ('چالوس', 27);
INSERT INTO city (Cityname, ProvinceID) VALUES ('تنکابن', 27);
INSERT INTO city (Cityname, ProvinceID) VALUES ('نوشهر', 27);
INSERT INTO city (Cityname, ProvinceID) VALUES ('بابلسر', 27);
INSERT INTO city (Cityname, ProvinceID) VALUES ('اراک', 28);
INSERT INTO city (Cityname, ProvinceID) VALUES ('ساوه', 28);
INSERT INTO city (Cityname, ProvinceID) VALUES ('خمین', 28);
INSERT INTO city (Cityname, ProvinceID) VALUES ('محلات', 28);
INSERT INTO city (Cityname, ProvinceID) VALUES ('دلیجان', 28);
INSERT INTO city (Cityname, ProvinceID) VALUES ('بندرعباس', 29);
INSERT INTO city (Cityname, ProvinceID) VALUES ('قشم', 29);
INSERT INTO city (Cityname, ProvinceID) VALUES ('کیش', 29);
INSERT INTO city (Cityname, ProvinceID) VALUES ('میناب', 29);
INSERT INTO city (Cityname, ProvinceID) VALUES ('بندر لنگه', 29);
INSERT INTO city (Cityname, ProvinceID) VALUES ('همدان', 30);
INSERT INTO city (Cityname, ProvinceID) VALUES ('ملایر', 30);
INSERT INTO city (Cityname, ProvinceID) VALUES ('نهاوند', 30);
INSERT INTO city (Cityname, ProvinceID) VALUES ('اسدآباد', 30);
INSERT INTO city (Cityname, ProvinceID) VALUES ('تویسرکان', 30);
INSERT INTO city (Cityname, ProvinceID) VALUES ('یزد', 31);
INSERT INTO city (Cityname, ProvinceID) VALUES ('میبد', 31);
INSERT INTO city (Cityname, ProvinceID) VALUES ('اردکان', 31);
INSERT INTO city (Cityname, ProvinceID) VALUES ('بافق', 31);
INSERT INTO city (Cityname, ProvinceID) VALUES ('مهریز', 31);

-- Cities of persons outside the company: the province capitals.

INSERT INTO Location (LocationName) VALUES ('تهران');
INSERT INTO Location (LocationName) VALUES ('تبریز');
INSERT INTO Location (LocationName) VALUES ('ارومیه');
INSERT INTO Location (LocationName) VALUES ('اردبیل');
INSERT INTO Location (LocationName) VALUES ('اصفهان');
INSERT INTO Location (LocationName) VALUES ('کرج');
INSERT INTO Location (LocationName) VALUES ('ایلام');
INSERT INTO Location (LocationName) VALUES ('بوشهر');
INSERT INTO Location (LocationName) VALUES ('شهرکرد');
INSERT INTO Location (LocationName) VALUES ('بیرجند');
INSERT INTO Location (LocationName) VALUES ('مشهد');
INSERT INTO Location (LocationName) VALUES ('بجنورد');
INSERT INTO Location (LocationName) VALUES ('اهواز');
INSERT INTO Location (LocationName) VALUES ('زنجان');
INSERT INTO Location (LocationName) VALUES ('سمنان');
INSERT INTO Location (LocationName) VALUES ('زاهدان');
INSERT INTO Location (LocationName) VALUES ('شیراز');
INSERT INTO Location (LocationName) VALUES ('قزوین');
INSERT INTO Location (LocationName) VALUES ('قم');
INSERT INTO Location (LocationName) VALUES ('سنندج');
INSERT INTO Location (LocationName) VALUES ('کرمان');
INSERT INTO Location (LocationName) VALUES ('کرمانشاه');
INSERT INTO Location (LocationName) VALUES ('یاسوج');
INSERT INTO Location (LocationName) VALUES ('گرگان');
INSERT INTO Location (LocationName) VALUES ('رشت');
INSERT INTO Location (LocationName) VALUES ('خرم آباد');
INSERT INTO Location (LocationName) VALUES ('ساری');
INSERT INTO Location (LocationName) VALUES ('اراک');
INSERT INTO Location (LocationName) VALUES ('بندرعباس');
INSERT INTO Location (LocationName) VALUES ('همدان');
INSERT INTO Location (LocationName) VALUES ('یزد');

-- Countries (Iran first; C_ID orders the list).

INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (1, 'ایران', 'ایرانی', 'IR');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (2, 'افغانستان', 'افغانستانی', 'AF');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (3, 'عراق', 'عراقی', 'IQ');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (4, 'ترکیه', 'ترکیه‌ای', 'TR');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (5, 'پاکستان', 'پاکستانی', 'PK');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (6, 'جمهوری آذربایجان', 'آذربایجانی', 'AZ');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (7, 'ارمنستان', 'ارمنی', 'AM');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (8, 'ترکمنستان', 'ترکمنستانی', 'TM');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (9, 'تاجیکستان', 'تاجیکستانی', 'TJ');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (10, 'ازبکستان', 'ازبکستانی', 'UZ');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (11, 'قزاقستان', 'قزاقستانی', 'KZ');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (12, 'قرقیزستان', 'قرقیزستانی', 'KG');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (13, 'عربستان سعودی', 'سعودی', 'SA');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (14, 'امارات متحده عربی', 'اماراتی', 'AE');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (15, 'قطر', 'قطری', 'QA');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (16, 'کویت', 'کویتی', 'KW');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (17, 'بحرین', 'بحرینی', 'BH');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (18, 'عمان', 'عمانی', 'OM');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (19, 'یمن', 'یمنی', 'YE');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (20, 'سوریه', 'سوری', 'SY');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (21, 'لبنان', 'لبنانی', 'LB');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (22, 'اردن', 'اردنی', 'JO');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (23, 'فلسطین', 'فلسطینی', 'PS');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (24, 'مصر', 'مصری', 'EG');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (25, 'هند', 'هندی', 'IN');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (26, 'بنگلادش', 'بنگلادشی', 'BD');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (27, 'سریلانکا', 'سریلانکایی', 'LK');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (28, 'چین', 'چینی', 'CN');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (29, 'ژاپن', 'ژاپنی', 'JP');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (30, 'کره جنوبی', 'کره‌ای', 'KR');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (31, 'مالزی', 'مالزیایی', 'MY');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (32, 'اندونزی', 'اندونزیایی', 'ID');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (33, 'روسیه', 'روس', 'RU');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (34, 'اوکراین', 'اوکراینی', 'UA');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (35, 'گرجستان', 'گرجی', 'GE');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (36, 'آلمان', 'آلمانی', 'DE');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (37, 'فرانسه', 'فرانسوی', 'FR');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (38, 'بریتانیا', 'بریتانیایی', 'GB');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (39, 'ایتالیا', 'ایتالیایی', 'IT');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (40, 'اسپانیا', 'اسپانیایی', 'ES');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (41, 'هلند', 'هلندی', 'NL');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (42, 'بلژیک', 'بلژیکی', 'BE');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (43, 'سوئیس', 'سوئیسی', 'CH');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (44, 'اتریش', 'اتریشی', 'AT');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (45, 'سوئد', 'سوئدی', 'SE');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (46, 'نروژ', 'نروژی', 'NO');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (47, 'دانمارک', 'دانمارکی', 'DK');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (48, 'یونان', 'یونانی', 'GR');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (49, 'قبرس', 'قبرسی', 'CY');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (50, 'کانادا', 'کانادایی', 'CA');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (51, 'ایالات متحده آمریکا', 'آمریکایی', 'US');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (52, 'استرالیا', 'استرالیایی', 'AU');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (53, 'برزیل', 'برزیلی', 'BR');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (54, 'آفریقای جنوبی', 'آفریقای جنوبی', 'ZA');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (55, 'لیبی', 'لیبیایی', 'LY');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (56, 'تونس', 'تونسی', 'TN');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (57, 'الجزایر', 'الجزایری', 'DZ');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (58, 'مراکش', 'مراکشی', 'MA');
INSERT INTO Countries (C_ID, C_Name, C_Nationality, C_IsoCode) VALUES (59, 'سودان', 'سودانی', 'SD');

-- Religions.

INSERT INTO tblDin (Id, din) VALUES (1, 'اسلام - شیعه');
INSERT INTO tblDin (Id, din) VALUES (2, 'اسلام - سنی');
INSERT INTO tblDin (Id, din) VALUES (3, 'مسیحی');
INSERT INTO tblDin (Id, din) VALUES (4, 'کلیمی');
INSERT INTO tblDin (Id, din) VALUES (5, 'زرتشتی');
INSERT INTO tblDin (Id, din) VALUES (6, 'سایر');

-- Blood groups.

INSERT INTO tblBlood (id, Blood) VALUES (1, 'O+');
INSERT INTO tblBlood (id, Blood) VALUES (2, 'O-');
INSERT INTO tblBlood (id, Blood) VALUES (3, 'A+');
INSERT INTO tblBlood (id, Blood) VALUES (4, 'A-');
INSERT INTO tblBlood (id, Blood) VALUES (5, 'B+');
INSERT INTO tblBlood (id, Blood) VALUES (6, 'B-');
INSERT INTO tblBlood (id, Blood) VALUES (7, 'AB+');
INSERT INTO tblBlood (id, Blood) VALUES (8, 'AB-');

-- Physical condition.

INSERT INTO tblBody (id, Body) VALUES (1, 'سالم');
INSERT INTO tblBody (id, Body) VALUES (2, 'دارای معلولیت جسمی - حرکتی');
INSERT INTO tblBody (id, Body) VALUES (3, 'نابینا یا کم بینا');
INSERT INTO tblBody (id, Body) VALUES (4, 'ناشنوا یا کم شنوا');
INSERT INTO tblBody (id, Body) VALUES (5, 'دارای بیماری خاص');
INSERT INTO tblBody (id, Body) VALUES (6, 'جانباز');

-- Marital status (0 single, 1 married, 2 divorced are relied on).

INSERT INTO tblVazeaitFamilly (id, Vazeait) VALUES (0, 'مجرد');
INSERT INTO tblVazeaitFamilly (id, Vazeait) VALUES (1, 'متاهل');
INSERT INTO tblVazeaitFamilly (id, Vazeait) VALUES (2, 'مطلقه');
INSERT INTO tblVazeaitFamilly (id, Vazeait) VALUES (3, 'همسر فوت شده');

-- Military-service status (0 = not set; 2 and 3 need a reason).

INSERT INTO tblVazeaitKhedmat (id, VazeaitKhedmat, VK_Status) VALUES (0, '-', 0);
INSERT INTO tblVazeaitKhedmat (id, VazeaitKhedmat, VK_Status) VALUES (1, 'پایان خدمت', 1);
INSERT INTO tblVazeaitKhedmat (id, VazeaitKhedmat, VK_Status) VALUES (2, 'معاف دائم', 1);
INSERT INTO tblVazeaitKhedmat (id, VazeaitKhedmat, VK_Status) VALUES (3, 'معاف موقت', 1);
INSERT INTO tblVazeaitKhedmat (id, VazeaitKhedmat, VK_Status) VALUES (4, 'در حال خدمت', 1);
INSERT INTO tblVazeaitKhedmat (id, VazeaitKhedmat, VK_Status) VALUES (5, 'مشمول', 1);
INSERT INTO tblVazeaitKhedmat (id, VazeaitKhedmat, VK_Status) VALUES (6, 'معافیت تحصیلی', 1);

-- Reasons of exemption (0 = none).

INSERT INTO tblResonMoeaf (id, ResonMoeaf, RM_Status, VazeaitKhedmatID) VALUES (0, '-', 0, NULL);
INSERT INTO tblResonMoeaf (id, ResonMoeaf, RM_Status, VazeaitKhedmatID) VALUES (1, 'معافیت پزشکی', 1, 2);
INSERT INTO tblResonMoeaf (id, ResonMoeaf, RM_Status, VazeaitKhedmatID) VALUES (2, 'معافیت کفالت', 1, 2);
INSERT INTO tblResonMoeaf (id, ResonMoeaf, RM_Status, VazeaitKhedmatID) VALUES (3, 'معافیت ایثارگری', 1, 2);
INSERT INTO tblResonMoeaf (id, ResonMoeaf, RM_Status, VazeaitKhedmatID) VALUES (4, 'بخشودگی - خرید خدمت', 1, 2);
INSERT INTO tblResonMoeaf (id, ResonMoeaf, RM_Status, VazeaitKhedmatID) VALUES (5, 'سایر معافیت‌های دائم', 1, 2);
INSERT INTO tblResonMoeaf (id, ResonMoeaf, RM_Status, VazeaitKhedmatID) VALUES (6, 'معافیت پزشکی موقت', 1, 3);
INSERT INTO tblResonMoeaf (id, ResonMoeaf, RM_Status, VazeaitKhedmatID) VALUES (7, 'معافیت کفالت موقت', 1, 3);
INSERT INTO tblResonMoeaf (id, ResonMoeaf, RM_Status, VazeaitKhedmatID) VALUES (8, 'سایر معافیت‌های موقت', 1, 3);

-- Housing type (2 = rented is relied on).

INSERT INTO tblTypeOFSokonat (id, TypeOFSokonat) VALUES (1, 'ملکی');
INSERT INTO tblTypeOFSokonat (id, TypeOFSokonat) VALUES (2, 'استیجاری');
INSERT INTO tblTypeOFSokonat (id, TypeOFSokonat) VALUES (3, 'سازمانی');
INSERT INTO tblTypeOFSokonat (id, TypeOFSokonat) VALUES (4, 'منزل والدین');
INSERT INTO tblTypeOFSokonat (id, TypeOFSokonat) VALUES (5, 'سایر');

-- Guarantee types.

INSERT INTO ZemanatTypes (ZemanatTypeId, ZemanatTypeDesc) VALUES (1, 'چک');
INSERT INTO ZemanatTypes (ZemanatTypeId, ZemanatTypeDesc) VALUES (2, 'سفته');
INSERT INTO ZemanatTypes (ZemanatTypeId, ZemanatTypeDesc) VALUES (3, 'ضمانت‌نامه بانکی');
INSERT INTO ZemanatTypes (ZemanatTypeId, ZemanatTypeDesc) VALUES (4, 'سند ملکی');
INSERT INTO ZemanatTypes (ZemanatTypeId, ZemanatTypeDesc) VALUES (5, 'گواهی کسر از حقوق');
INSERT INTO ZemanatTypes (ZemanatTypeId, ZemanatTypeDesc) VALUES (6, 'وثیقه نقدی');

-- Job kinds of guarantors and introducers.

INSERT INTO TypeJobs (TypeJobId, TypeJobName) VALUES (1, 'کارمند دولت');
INSERT INTO TypeJobs (TypeJobId, TypeJobName) VALUES (2, 'کارمند بخش خصوصی');
INSERT INTO TypeJobs (TypeJobId, TypeJobName) VALUES (3, 'شغل آزاد');
INSERT INTO TypeJobs (TypeJobId, TypeJobName) VALUES (4, 'بازنشسته');
INSERT INTO TypeJobs (TypeJobId, TypeJobName) VALUES (5, 'کارگر');
INSERT INTO TypeJobs (TypeJobId, TypeJobName) VALUES (6, 'سایر');

-- Language skills, levels, certificates and institutes.

INSERT INTO LanguageSkill (LS_ID, LS_Title) VALUES (1, 'خواندن');
INSERT INTO LanguageSkill (LS_ID, LS_Title) VALUES (2, 'نوشتن');
INSERT INTO LanguageSkill (LS_ID, LS_Title) VALUES (3, 'صحبت کردن');
INSERT INTO LanguageSkill (LS_ID, LS_Title) VALUES (4, 'درک شنیداری');
INSERT INTO LanguageSkill (LS_ID, LS_Title) VALUES (5, 'ترجمه');

INSERT INTO LanguageSkillType (LST_ID, LST_Title) VALUES (1, 'عالی');
INSERT INTO LanguageSkillType (LST_ID, LST_Title) VALUES (2, 'خوب');
INSERT INTO LanguageSkillType (LST_ID, LST_Title) VALUES (3, 'متوسط');
INSERT INTO LanguageSkillType (LST_ID, LST_Title) VALUES (4, 'ضعیف');

INSERT INTO LanguageCertificate (LC_ID, LC_Title) VALUES (1, 'IELTS');
INSERT INTO LanguageCertificate (LC_ID, LC_Title) VALUES (2, 'TOEFL');
INSERT INTO LanguageCertificate (LC_ID, LC_Title) VALUES (3, 'TOLIMO');
INSERT INTO LanguageCertificate (LC_ID, LC_Title) VALUES (4, 'MSRT');
INSERT INTO LanguageCertificate (LC_ID, LC_Title) VALUES (5, 'DELF / DALF');
INSERT INTO LanguageCertificate (LC_ID, LC_Title) VALUES (6, 'TestDaF');
INSERT INTO LanguageCertificate (LC_ID, LC_Title) VALUES (7, 'Goethe-Zertifikat');
INSERT INTO LanguageCertificate (LC_ID, LC_Title) VALUES (8, 'HSK');
INSERT INTO LanguageCertificate (LC_ID, LC_Title) VALUES (9, 'JLPT');
INSERT INTO LanguageCertificate (LC_ID, LC_Title) VALUES (10, 'سایر');

INSERT INTO LanguageInstitute (LI_ID, LI_Title) VALUES (1, 'British Council / IDP');
INSERT INTO LanguageInstitute (LI_ID, LI_Title) VALUES (2, 'ETS');
INSERT INTO LanguageInstitute (LI_ID, LI_Title) VALUES (3, 'سازمان سنجش آموزش کشور');
INSERT INTO LanguageInstitute (LI_ID, LI_Title) VALUES (4, 'وزارت علوم، تحقیقات و فناوری');
INSERT INTO LanguageInstitute (LI_ID, LI_Title) VALUES (5, 'Goethe-Institut');
INSERT INTO LanguageInstitute (LI_ID, LI_Title) VALUES (6, 'Alliance Française');
INSERT INTO LanguageInstitute (LI_ID, LI_Title) VALUES (7, 'سایر');

-- Foreign languages (maintained on the base-data screen).

INSERT INTO Languages (L_Name, L_Periority, L_Status) VALUES ('انگلیسی', 1, 1);
INSERT INTO Languages (L_Name, L_Periority, L_Status) VALUES ('عربی', 2, 1);
INSERT INTO Languages (L_Name, L_Periority, L_Status) VALUES ('فرانسوی', 3, 1);
INSERT INTO Languages (L_Name, L_Periority, L_Status) VALUES ('آلمانی', 4, 1);
INSERT INTO Languages (L_Name, L_Periority, L_Status) VALUES ('ترکی استانبولی', 5, 1);
INSERT INTO Languages (L_Name, L_Periority, L_Status) VALUES ('روسی', 6, 1);
INSERT INTO Languages (L_Name, L_Periority, L_Status) VALUES ('چینی', 7, 1);
INSERT INTO Languages (L_Name, L_Periority, L_Status) VALUES ('اسپانیایی', 8, 1);
INSERT INTO Languages (L_Name, L_Periority, L_Status) VALUES ('ایتالیایی', 9, 1);
INSERT INTO Languages (L_Name, L_Periority, L_Status) VALUES ('ژاپنی', 10, 1);

-- Degree levels: codes 0-10 are fixed (6-10 university degrees).

INSERT INTO tblMadrak (MadrakId, Madrak, arzeshid) VALUES (0, '-', 0);
INSERT INTO tblMadrak (MadrakId, Madrak, arzeshid) VALUES (1, 'بی سواد', 1);
INSERT INTO tblMadrak (MadrakId, Madrak, arzeshid) VALUES (2, 'ابتدایی', 2);
INSERT INTO tblMadrak (MadrakId, Madrak, arzeshid) VALUES (3, 'سیکل', 3);
INSERT INTO tblMadrak (MadrakId, Madrak, arzeshid) VALUES (4, 'زیر دیپلم', 4);
INSERT INTO tblMadrak (MadrakId, Madrak, arzeshid) VALUES (5, 'دیپلم', 5);
INSERT INTO tblMadrak (MadrakId, Madrak, arzeshid) VALUES (6, 'فوق دیپلم', 6);
INSERT INTO tblMadrak (MadrakId, Madrak, arzeshid) VALUES (7, 'لیسانس', 7);
INSERT INTO tblMadrak (MadrakId, Madrak, arzeshid) VALUES (8, 'فوق لیسانس', 8);
INSERT INTO tblMadrak (MadrakId, Madrak, arzeshid) VALUES (9, 'دکتری', 9);
INSERT INTO tblMadrak (MadrakId, Madrak, arzeshid) VALUES (10, 'فوق دکتری', 10);

-- Education levels of the classification plan.

INSERT INTO tahsil (tahsilid, tahsilname) VALUES (1, 'بی سواد');
INSERT INTO tahsil (tahsilid, tahsilname) VALUES (2, 'ابتدایی');
INSERT INTO tahsil (tahsilid, tahsilname) VALUES (3, 'سیکل');
INSERT INTO tahsil (tahsilid, tahsilname) VALUES (4, 'زیر دیپلم');
INSERT INTO tahsil (tahsilid, tahsilname) VALUES (5, 'دیپلم');
INSERT INTO tahsil (tahsilid, tahsilname) VALUES (6, 'فوق دیپلم');
INSERT INTO tahsil (tahsilid, tahsilname) VALUES (7, 'لیسانس');
INSERT INTO tahsil (tahsilid, tahsilname) VALUES (8, 'فوق لیسانس');
INSERT INTO tahsil (tahsilid, tahsilname) VALUES (9, 'دکتری');
INSERT INTO tahsil (tahsilid, tahsilname) VALUES (10, 'فوق دکتری');

-- University types.

INSERT INTO tblUniType (UniTypeName) VALUES ('دولتی');
INSERT INTO tblUniType (UniTypeName) VALUES ('آزاد اسلامی');
INSERT INTO tblUniType (UniTypeName) VALUES ('پیام نور');
INSERT INTO tblUniType (UniTypeName) VALUES ('غیرانتفاعی');
INSERT INTO tblUniType (UniTypeName) VALUES ('علمی - کاربردی');
INSERT INTO tblUniType (UniTypeName) VALUES ('فنی و حرفه‌ای');
INSERT INTO tblUniType (UniTypeName) VALUES ('حوزوی');
INSERT INTO tblUniType (UniTypeName) VALUES ('خارج از کشور');

-- Responsibility rows of organisational posts.

INSERT INTO ResponsibilityRow (RR_ID, RR_Title) VALUES (1, 'کارکنان عملیاتی');
INSERT INTO ResponsibilityRow (RR_ID, RR_Title) VALUES (2, 'کارشناس');
INSERT INTO ResponsibilityRow (RR_ID, RR_Title) VALUES (3, 'سرپرست');
INSERT INTO ResponsibilityRow (RR_ID, RR_Title) VALUES (4, 'رئیس');
INSERT INTO ResponsibilityRow (RR_ID, RR_Title) VALUES (5, 'مدیر');
INSERT INTO ResponsibilityRow (RR_ID, RR_Title) VALUES (6, 'معاون مدیرعامل');
INSERT INTO ResponsibilityRow (RR_ID, RR_Title) VALUES (7, 'مدیرعامل');

-- Document states (2 = delivered: properties may be recorded).

INSERT INTO MadarekStatus (StatusCode, StatusName) VALUES (0, 'تحویل نشده');
INSERT INTO MadarekStatus (StatusCode, StatusName) VALUES (1, 'در دست بررسی');
INSERT INTO MadarekStatus (StatusCode, StatusName) VALUES (2, 'تحویل شده');
INSERT INTO MadarekStatus (StatusCode, StatusName) VALUES (3, 'عودت داده شده');

-- Kinds of personal characteristics and their descriptions.

INSERT INTO PersonelCharacteristicKind (PCM_ID, PCM_Title) VALUES (1, 'نقاط قوت');
INSERT INTO PersonelCharacteristicKind (PCM_ID, PCM_Title) VALUES (2, 'نقاط قابل بهبود');
INSERT INTO PersonelCharacteristicKind (PCM_ID, PCM_Title) VALUES (3, 'علایق');

INSERT INTO PersonelCharacteristicDesc (PCD_ID, PCD_PCMID, PCD_Value) VALUES (1, 1, 'مسئولیت‌پذیری');
INSERT INTO PersonelCharacteristicDesc (PCD_ID, PCD_PCMID, PCD_Value) VALUES (2, 1, 'نظم و انضباط');
INSERT INTO PersonelCharacteristicDesc (PCD_ID, PCD_PCMID, PCD_Value) VALUES (3, 1, 'کار گروهی');
INSERT INTO PersonelCharacteristicDesc (PCD_ID, PCD_PCMID, PCD_Value) VALUES (4, 1, 'خلاقیت');
INSERT INTO PersonelCharacteristicDesc (PCD_ID, PCD_PCMID, PCD_Value) VALUES (5, 1, 'قدرت تصمیم‌گیری');
INSERT INTO PersonelCharacteristicDesc (PCD_ID, PCD_PCMID, PCD_Value) VALUES (6, 2, 'مدیریت زمان');
INSERT INTO PersonelCharacteristicDesc (PCD_ID, PCD_PCMID, PCD_Value) VALUES (7, 2, 'مهارت ارتباطی');
INSERT INTO PersonelCharacteristicDesc (PCD_ID, PCD_PCMID, PCD_Value) VALUES (8, 2, 'دقت در کار');
INSERT INTO PersonelCharacteristicDesc (PCD_ID, PCD_PCMID, PCD_Value) VALUES (9, 3, 'مطالعه');
INSERT INTO PersonelCharacteristicDesc (PCD_ID, PCD_PCMID, PCD_Value) VALUES (10, 3, 'ورزش');
INSERT INTO PersonelCharacteristicDesc (PCD_ID, PCD_PCMID, PCD_Value) VALUES (11, 3, 'هنر');
INSERT INTO PersonelCharacteristicDesc (PCD_ID, PCD_PCMID, PCD_Value) VALUES (12, 3, 'فناوری');

-- Employment types. 10 fixed-term, 11 probationary, 12 hourly, 13 specific
-- task, 19 fixed-term (second layout) and 2 have contract behaviour.

INSERT INTO Stekhdam (stekhdamid, stekhdamname, InPayroll, S_Status) VALUES (1, 'رسمی', 1, 1);
INSERT INTO Stekhdam (stekhdamid, stekhdamname, InPayroll, S_Status) VALUES (2, 'دائم', 1, 1);
INSERT INTO Stekhdam (stekhdamid, stekhdamname, InPayroll, S_Status) VALUES (3, 'پیمانی', 1, 1);
INSERT INTO Stekhdam (stekhdamid, stekhdamname, InPayroll, S_Status) VALUES (10, 'قرارداد مدت معین', 1, 1);
INSERT INTO Stekhdam (stekhdamid, stekhdamname, InPayroll, S_Status) VALUES (11, 'آزمایشی', 1, 1);
INSERT INTO Stekhdam (stekhdamid, stekhdamname, InPayroll, S_Status) VALUES (12, 'ساعتی', 1, 1);
INSERT INTO Stekhdam (stekhdamid, stekhdamname, InPayroll, S_Status) VALUES (13, 'قرارداد کار معین', 1, 1);
INSERT INTO Stekhdam (stekhdamid, stekhdamname, InPayroll, S_Status) VALUES (14, 'فصلی', 1, 1);
INSERT INTO Stekhdam (stekhdamid, stekhdamname, InPayroll, S_Status) VALUES (15, 'کارمزدی', 1, 1);
INSERT INTO Stekhdam (stekhdamid, stekhdamname, InPayroll, S_Status) VALUES (19, 'قرارداد مدت معین - فرم دوم', 1, 1);
INSERT INTO Stekhdam (stekhdamid, stekhdamname, InPayroll, S_Status) VALUES (20, 'مامور از سایر سازمان‌ها', 0, 1);

-- Decree kinds. ispersonel: 0 personnel kind, 1 salary kind. 0 = no kind,
-- 1 = pay change; 4, 8, 9 and 15 are the promotion kinds.

INSERT INTO KindHokm (pkid, kindhokm, ispersonel, KH_Status) VALUES (0, '-', 1, 0);
INSERT INTO KindHokm (pkid, kindhokm, ispersonel, KH_Status) VALUES (1, 'تغییر مزد و مزایا', 1, 1);
INSERT INTO KindHokm (pkid, kindhokm, ispersonel, KH_Status) VALUES (2, 'استخدام', 0, 1);
INSERT INTO KindHokm (pkid, kindhokm, ispersonel, KH_Status) VALUES (3, 'تمدید قرارداد', 0, 1);
INSERT INTO KindHokm (pkid, kindhokm, ispersonel, KH_Status) VALUES (4, 'ارتقای گروه شغلی', 0, 1);
INSERT INTO KindHokm (pkid, kindhokm, ispersonel, KH_Status) VALUES (5, 'انتقال', 0, 1);
INSERT INTO KindHokm (pkid, kindhokm, ispersonel, KH_Status) VALUES (6, 'تغییر محل خدمت', 0, 1);
INSERT INTO KindHokm (pkid, kindhokm, ispersonel, KH_Status) VALUES (7, 'تغییر پست سازمانی', 0, 1);
INSERT INTO KindHokm (pkid, kindhokm, ispersonel, KH_Status) VALUES (8, 'ارتقای شغلی', 0, 1);
INSERT INTO KindHokm (pkid, kindhokm, ispersonel, KH_Status) VALUES (9, 'ارتقای رتبه', 0, 1);
INSERT INTO KindHokm (pkid, kindhokm, ispersonel, KH_Status) VALUES (10, 'افزایش سنواتی', 1, 1);
INSERT INTO KindHokm (pkid, kindhokm, ispersonel, KH_Status) VALUES (11, 'اصلاح حکم', 1, 1);
INSERT INTO KindHokm (pkid, kindhokm, ispersonel, KH_Status) VALUES (12, 'مرخصی بدون حقوق', 0, 1);
INSERT INTO KindHokm (pkid, kindhokm, ispersonel, KH_Status) VALUES (13, 'خاتمه خدمت', 0, 1);
INSERT INTO KindHokm (pkid, kindhokm, ispersonel, KH_Status) VALUES (14, 'بازنشستگی', 0, 1);
INSERT INTO KindHokm (pkid, kindhokm, ispersonel, KH_Status) VALUES (15, 'ارتقای مدرک تحصیلی', 0, 1);
INSERT INTO KindHokm (pkid, kindhokm, ispersonel, KH_Status) VALUES (16, 'افزایش سالیانه مزد', 1, 1);

-- Pay items. TypeMazId 1 fixed decree item, 2 computed decree item,
-- 3 monthly item; typem 1 = base wage. Item 2 is the child allowance.

INSERT INTO Mazaya (MazayaId, MazayaName, TypeMazId, ISmazaya, isactive, typem, rm) VALUES (1, 'مزد مبنا', 1, 1, 1, 1, 1);
INSERT INTO Mazaya (MazayaId, MazayaName, TypeMazId, ISmazaya, isactive, typem, rm) VALUES (2, 'حق اولاد', 2, 1, 1, 0, 2);
INSERT INTO Mazaya (MazayaId, MazayaName, TypeMazId, ISmazaya, isactive, typem, rm) VALUES (3, 'کمک هزینه مسکن', 2, 1, 1, 0, 3);
INSERT INTO Mazaya (MazayaId, MazayaName, TypeMazId, ISmazaya, isactive, typem, rm) VALUES (4, 'کمک هزینه اقلام مصرفی', 2, 1, 1, 0, 4);
INSERT INTO Mazaya (MazayaId, MazayaName, TypeMazId, ISmazaya, isactive, typem, rm) VALUES (5, 'پایه سنوات', 1, 1, 1, 0, 5);
INSERT INTO Mazaya (MazayaId, MazayaName, TypeMazId, ISmazaya, isactive, typem, rm) VALUES (6, 'پایه سنوات گذشته', 1, 1, 1, 0, 6);
INSERT INTO Mazaya (MazayaId, MazayaName, TypeMazId, ISmazaya, isactive, typem, rm) VALUES (7, 'فوق‌العاده شغل', 1, 1, 1, 0, 7);
INSERT INTO Mazaya (MazayaId, MazayaName, TypeMazId, ISmazaya, isactive, typem, rm) VALUES (8, 'حق پست', 1, 1, 1, 0, 8);
INSERT INTO Mazaya (MazayaId, MazayaName, TypeMazId, ISmazaya, isactive, typem, rm) VALUES (9, 'حق ماندگاری پست', 1, 1, 1, 0, 9);
INSERT INTO Mazaya (MazayaId, MazayaName, TypeMazId, ISmazaya, isactive, typem, rm) VALUES (10, 'حق جذب', 1, 1, 1, 0, 10);
INSERT INTO Mazaya (MazayaId, MazayaName, TypeMazId, ISmazaya, isactive, typem, rm) VALUES (11, 'حق مسئولیت', 1, 1, 1, 0, 11);
INSERT INTO Mazaya (MazayaId, MazayaName, TypeMazId, ISmazaya, isactive, typem, rm) VALUES (12, 'حق تاهل', 2, 1, 1, 0, 12);
INSERT INTO Mazaya (MazayaId, MazayaName, TypeMazId, ISmazaya, isactive, typem, rm) VALUES (13, 'ایاب و ذهاب', 1, 1, 1, 0, 13);
INSERT INTO Mazaya (MazayaId, MazayaName, TypeMazId, ISmazaya, isactive, typem, rm) VALUES (14, 'حق رتبه', 1, 1, 1, 0, 14);
INSERT INTO Mazaya (MazayaId, MazayaName, TypeMazId, ISmazaya, isactive, typem, rm) VALUES (15, 'اضافه کار', 3, 0, 1, 0, 15);
INSERT INTO Mazaya (MazayaId, MazayaName, TypeMazId, ISmazaya, isactive, typem, rm) VALUES (16, 'نوبت کاری', 3, 0, 1, 0, 16);
INSERT INTO Mazaya (MazayaId, MazayaName, TypeMazId, ISmazaya, isactive, typem, rm) VALUES (17, 'حق ماموریت', 3, 0, 1, 0, 17);

-- Dated parameters (the two housing allowances).

INSERT INTO Parameters (ParamId, ParamName) VALUES (1, 'کمک هزینه مسکن - متاهلین');
INSERT INTO Parameters (ParamId, ParamName) VALUES (2, 'کمک هزینه مسکن - مجردین');
INSERT INTO Parameters (ParamId, ParamName) VALUES (3, 'کمک هزینه اقلام مصرفی');
INSERT INTO Parameters (ParamId, ParamName) VALUES (4, 'حق تاهل');

-- Base values of grading (minimum / maximum percentage of work experience).

INSERT INTO PreferenceRotbeBandi (PrefKey, PreDes, PrefIntValue1, PrefIntValue2) VALUES ('SabeghKarMortabetBaGrooh', 'درصد سابقه کار مرتبط با گروه شغلی', 0, 100);
INSERT INTO PreferenceRotbeBandi (PrefKey, PreDes, PrefIntValue1, PrefIntValue2) VALUES ('SabeghKarGhabli', 'درصد سایر سوابق کار', 0, 100);

-- Preference keys read at login and by the screens.

INSERT INTO Preferences (PreferenceKey, PreDesc, PrefVarCharValue, PrefInt1Value, PrefState) VALUES ('NameModirAmel', 'نام مدیرعامل', '', NULL, 1);
INSERT INTO Preferences (PreferenceKey, PreDesc, PrefVarCharValue, PrefInt1Value, PrefState) VALUES ('NameModirEdari', 'نام مدیر اداری', '', NULL, 1);
INSERT INTO Preferences (PreferenceKey, PreDesc, PrefVarCharValue, PrefInt1Value, PrefState) VALUES ('ModateHoshdargharardad', 'مدت هشدار احکام جدید (روز)', NULL, 0, 1);
INSERT INTO Preferences (PreferenceKey, PreDesc, PrefVarCharValue, PrefInt1Value, PrefState) VALUES ('AppName_personnel', 'کد سایت', NULL, 0, 1);
INSERT INTO Preferences (PreferenceKey, PreDesc, PrefVarCharValue, PrefInt1Value, PrefState) VALUES ('NameEmza1', 'امضا کننده اول', '', NULL, 1);
INSERT INTO Preferences (PreferenceKey, PreDesc, PrefVarCharValue, PrefInt1Value, PrefState) VALUES ('NameEmza2', 'امضا کننده دوم', '', NULL, 1);
INSERT INTO Preferences (PreferenceKey, PreDesc, PrefVarCharValue, PrefInt1Value, PrefState) VALUES ('NameEmza3', 'امضا کننده سوم', '', NULL, 1);
INSERT INTO Preferences (PreferenceKey, PreDesc, PrefVarCharValue, PrefInt1Value, PrefState) VALUES ('NameEmza1Cap', 'عنوان امضا کننده اول', '', NULL, 1);
INSERT INTO Preferences (PreferenceKey, PreDesc, PrefVarCharValue, PrefInt1Value, PrefState) VALUES ('NameEmza2Cap', 'عنوان امضا کننده دوم', '', NULL, 1);
INSERT INTO Preferences (PreferenceKey, PreDesc, PrefVarCharValue, PrefInt1Value, PrefState) VALUES ('NameEmza3Cap', 'عنوان امضا کننده سوم', '', NULL, 1);
INSERT INTO Preferences (PreferenceKey, PreDesc, PrefVarCharValue, PrefInt1Value, PrefState) VALUES ('NoDate', 'چاپ قرارداد بدون تاریخ', NULL, 0, 1);
INSERT INTO Preferences (PreferenceKey, PreDesc, PrefVarCharValue, PrefInt1Value, PrefState) VALUES ('rptGharardad', 'فرم چاپ قرارداد', NULL, NULL, 1);
INSERT INTO Preferences (PreferenceKey, PreDesc, PrefVarCharValue, PrefInt1Value, PrefState) VALUES ('PkMazForMandegariPost', 'کد مزایای حق ماندگاری پست', NULL, 9, 1);
INSERT INTO Preferences (PreferenceKey, PreDesc, PrefVarCharValue, PrefInt1Value, PrefState) VALUES ('PkMazForHaghPost', 'کد مزایای حق پست', NULL, 8, 1);
INSERT INTO Preferences (PreferenceKey, PreDesc, PrefVarCharValue, PrefInt1Value, PrefState) VALUES ('EstablishDateCompany', 'تاریخ تاسیس شرکت', '', NULL, 1);
INSERT INTO Preferences (PreferenceKey, PreDesc, PrefVarCharValue, PrefInt1Value, PrefState) VALUES ('ConclusionDateCompany', 'تاریخ پایان فعالیت شرکت', '', NULL, 1);
INSERT INTO Preferences (PreferenceKey, PreDesc, PrefVarCharValue, PrefInt1Value, PrefState) VALUES ('TasviehStatus', 'نمایش وضعیت تسویه', NULL, 0, 1);
INSERT INTO Preferences (PreferenceKey, PreDesc, PrefVarCharValue, PrefInt1Value, PrefState) VALUES ('FlagMozd_e_Shoghl', 'روش صدور احکام گروهی', NULL, 0, 1);
INSERT INTO Preferences (PreferenceKey, PreDesc, PrefVarCharValue, PrefInt1Value, PrefState) VALUES ('PkMazForSanavatJari', 'کد مزایای پایه سنوات', NULL, 5, 1);
INSERT INTO Preferences (PreferenceKey, PreDesc, PrefVarCharValue, PrefInt1Value, PrefState) VALUES ('PkMazForSanavatGozashte', 'کد مزایای پایه سنوات گذشته', NULL, 6, 1);
INSERT INTO Preferences (PreferenceKey, PreDesc, PrefVarCharValue, PrefInt1Value, PrefState) VALUES ('ParamidFormaskan1', 'پارامتر اول کمک هزینه مسکن', NULL, 1, 1);
INSERT INTO Preferences (PreferenceKey, PreDesc, PrefVarCharValue, PrefInt1Value, PrefState) VALUES ('ParamidFormaskan2', 'پارامتر دوم کمک هزینه مسکن', NULL, 2, 1);
INSERT INTO Preferences (PreferenceKey, PreDesc, PrefVarCharValue, PrefInt1Value, PrefState) VALUES ('ParamidKalaBon', 'پارامتر کمک هزینه اقلام مصرفی', NULL, 3, 1);
INSERT INTO Preferences (PreferenceKey, PreDesc, PrefVarCharValue, PrefInt1Value, PrefState) VALUES ('ParamidTaahol', 'پارامتر حق تاهل', NULL, 4, 1);
INSERT INTO Preferences (PreferenceKey, PreDesc, PrefVarCharValue, PrefInt1Value, PrefState) VALUES ('SMS_UserName', 'نام کاربری سامانه پیامک', NULL, NULL, 1);
INSERT INTO Preferences (PreferenceKey, PreDesc, PrefVarCharValue, PrefInt1Value, PrefState) VALUES ('SMS_Password', 'رمز سامانه پیامک', NULL, NULL, 1);
INSERT INTO Preferences (PreferenceKey, PreDesc, PrefVarCharValue, PrefInt1Value, PrefState) VALUES ('SMS_CellNo', 'شماره سامانه پیامک', NULL, NULL, 1);
INSERT INTO Preferences (PreferenceKey, PreDesc, PrefVarCharValue, PrefInt1Value, PrefState) VALUES ('DayAlarmeEtmamGharardad', 'روزهای هشدار پایان قرارداد', NULL, 30, 1);

-- Company settings (single row) and the place of work / top unit every
-- firm starts with.

INSERT INTO Initial (InitialID, CompanyName) VALUES (1, '');

INSERT INTO section (sectionid, sectionname, isavtive) VALUES (1, 'دفتر مرکزی', 1);

INSERT INTO Departeman (depname, flaglife) VALUES ('مدیریت عامل', 1);

UPDATE Departeman SET ParentID = depid WHERE ParentID IS NULL;

-- Fields offered to a new contract layout (columns of v_gharardad).

INSERT INTO PersonelContractItems (FieldLatinName, FieldName) VALUES ('name', 'نام و نام خانوادگی');
INSERT INTO PersonelContractItems (FieldLatinName, FieldName) VALUES ('fname', 'نام پدر');
INSERT INTO PersonelContractItems (FieldLatinName, FieldName) VALUES ('no', 'شماره شناسنامه');
INSERT INTO PersonelContractItems (FieldLatinName, FieldName) VALUES ('bdate', 'تاریخ تولد');
INSERT INTO PersonelContractItems (FieldLatinName, FieldName) VALUES ('c', 'محل صدور');
INSERT INTO PersonelContractItems (FieldLatinName, FieldName) VALUES ('CodeMelli', 'کد ملی');
INSERT INTO PersonelContractItems (FieldLatinName, FieldName) VALUES ('mo', 'وضعیت تاهل');
INSERT INTO PersonelContractItems (FieldLatinName, FieldName) VALUES ('child', 'تعداد فرزندان');
INSERT INTO PersonelContractItems (FieldLatinName, FieldName) VALUES ('vk', 'وضعیت نظام وظیفه');
INSERT INTO PersonelContractItems (FieldLatinName, FieldName) VALUES ('tahsil', 'مدرک تحصیلی');
INSERT INTO PersonelContractItems (FieldLatinName, FieldName) VALUES ('reshteh', 'رشته تحصیلی');
INSERT INTO PersonelContractItems (FieldLatinName, FieldName) VALUES ('ptel', 'تلفن');
INSERT INTO PersonelContractItems (FieldLatinName, FieldName) VALUES ('padd', 'نشانی و تلفن');
INSERT INTO PersonelContractItems (FieldLatinName, FieldName) VALUES ('padd2', 'نشانی دوم');
INSERT INTO PersonelContractItems (FieldLatinName, FieldName) VALUES ('personelid', 'شماره پرسنلی');
INSERT INTO PersonelContractItems (FieldLatinName, FieldName) VALUES ('numbimeh', 'شماره بیمه');
INSERT INTO PersonelContractItems (FieldLatinName, FieldName) VALUES ('AccountNo', 'شماره حساب');
INSERT INTO PersonelContractItems (FieldLatinName, FieldName) VALUES ('depname', 'واحد سازمانی');
INSERT INTO PersonelContractItems (FieldLatinName, FieldName) VALUES ('secname', 'محل خدمت');
INSERT INTO PersonelContractItems (FieldLatinName, FieldName) VALUES ('onvanshoghl', 'عنوان شغل');
INSERT INTO PersonelContractItems (FieldLatinName, FieldName) VALUES ('grooh', 'گروه شغلی');
INSERT INTO PersonelContractItems (FieldLatinName, FieldName) VALUES ('shomare', 'شماره قرارداد');
INSERT INTO PersonelContractItems (FieldLatinName, FieldName) VALUES ('datesodoor', 'تاریخ صدور');
INSERT INTO PersonelContractItems (FieldLatinName, FieldName) VALUES ('sdate', 'تاریخ شروع');
INSERT INTO PersonelContractItems (FieldLatinName, FieldName) VALUES ('Edate', 'تاریخ پایان');
INSERT INTO PersonelContractItems (FieldLatinName, FieldName) VALUES ('mozdeshoghl', 'مزد شغل');
INSERT INTO PersonelContractItems (FieldLatinName, FieldName) VALUES ('mozd', 'مزد روزانه');
INSERT INTO PersonelContractItems (FieldLatinName, FieldName) VALUES ('fogh', 'فوق‌العاده شغل');
INSERT INTO PersonelContractItems (FieldLatinName, FieldName) VALUES ('maskan', 'کمک هزینه مسکن');
INSERT INTO PersonelContractItems (FieldLatinName, FieldName) VALUES ('olad', 'حق اولاد');
INSERT INTO PersonelContractItems (FieldLatinName, FieldName) VALUES ('mazaya', 'مزایا');
INSERT INTO PersonelContractItems (FieldLatinName, FieldName) VALUES ('sumhoghogh', 'جمع حقوق و مزایا');
INSERT INTO PersonelContractItems (FieldLatinName, FieldName) VALUES ('namecomp', 'نام شرکت');
INSERT INTO PersonelContractItems (FieldLatinName, FieldName) VALUES ('addr', 'نشانی شرکت');
INSERT INTO PersonelContractItems (FieldLatinName, FieldName) VALUES ('no_kargah', 'کد کارگاه');
