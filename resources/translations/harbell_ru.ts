<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name>Transfer</name>
    <message>
        <source>Error writing %1: %2</source>
        <translation>Ошибка записи %1: %2</translation>
    </message>
    <message>
        <source>The server sent another part of the file than the one asked for</source>
        <translation>Сервер прислал не ту часть файла, которая была запрошена</translation>
    </message>
    <message>
        <source>The server answered %1 %2</source>
        <translation>Ответ сервера: %1 %2</translation>
    </message>
    <message>
        <source>The server sent %1 of %2 bytes</source>
        <translation>Сервер прислал %1 байт из %2</translation>
    </message>
    <message>
        <source>Error reading %1: %2</source>
        <translation>Ошибка чтения %1: %2</translation>
    </message>
    <message>
        <source>The server sent the file compressed (%1), which was not asked for</source>
        <translation>Сервер прислал файл в сжатом виде (%1), хотя об этом не просили</translation>
    </message>
    <message>
        <source>The server sent more than the %1 bytes of the file</source>
        <translation>Сервер прислал больше %1 байт файла</translation>
    </message>
    <message>
        <source>checksum mismatch</source>
        <translation>контрольная сумма не совпадает</translation>
    </message>
    <message>
        <source>Timed out: nothing came from the server for %1 s</source>
        <translation>Время ожидания истекло: от сервера ничего не приходило %1 с</translation>
    </message>
    <message>
        <source>Timed out: less than 1 KB came from the server in %1 s</source>
        <translation>Время ожидания истекло: за %1 с от сервера пришло меньше 1 КБ</translation>
    </message>
    <message>
        <source>checksum mismatch, moved to the trash</source>
        <translation>контрольная сумма не совпала, файл перемещён в корзину</translation>
    </message>
    <message>
        <source>checksum mismatch, deleted</source>
        <translation>контрольная сумма не совпала, файл удалён</translation>
    </message>
    <message>
        <source>Too many redirects</source>
        <translation>Слишком много перенаправлений</translation>
    </message>
    <message>
        <source>Insecure redirect</source>
        <translation>Небезопасное перенаправление</translation>
    </message>
    <message>
        <source>Unsupported redirect to %1</source>
        <translation>Перенаправление на %1 не поддерживается</translation>
    </message>
    <message>
        <source>The server sent more than %1 KB of headers</source>
        <translation>Сервер прислал больше %1 КБ заголовков</translation>
    </message>
    <message>
        <source>The server sent a faulty Content-Length (%1)</source>
        <translation>Сервер прислал неверный Content-Length (%1)</translation>
    </message>
    <message>
        <source>The file is being downloaded by another program</source>
        <translation>Файл уже загружается другой программой</translation>
    </message>
    <message>
        <source>The download could not be set up</source>
        <translation>Не удалось подготовить загрузку</translation>
    </message>
    <message>
        <source>The server did not continue the download and sent something other than the file</source>
        <translation>Сервер не продолжил загрузку и прислал не тот файл</translation>
    </message>
    <message>
        <source>The server sent something other than the file</source>
        <translation>Сервер прислал не тот файл</translation>
    </message>
    <message>
        <source>The server sent a faulty Content-Range (%1)</source>
        <translation>Сервер прислал неверный Content-Range (%1)</translation>
    </message>
    <message>
        <source>The proxy asks for a user name and password</source>
        <translation>Прокси-сервер требует имя пользователя и пароль</translation>
    </message>
    <message>
        <source>The proxy refused the connection to %1</source>
        <translation>Прокси-сервер отказал в соединении с %1</translation>
    </message>
    <message>
        <source>The proxy&apos;s name could not be found</source>
        <translation>Имя прокси-сервера не найдено</translation>
    </message>
    <message>
        <source>The server&apos;s name %1 could not be found</source>
        <translation>Имя сервера %1 не найдено</translation>
    </message>
    <message>
        <source>Could not connect to %1</source>
        <translation>Не удалось соединиться с %1</translation>
    </message>
    <message>
        <source>The connection to %1 timed out</source>
        <translation>Время ожидания соединения с %1 истекло</translation>
    </message>
    <message>
        <source>The certificate of %1 is not valid</source>
        <translation>Сертификат %1 недействителен</translation>
    </message>
    <message>
        <source>The certificates to check %1 with could not be read</source>
        <translation>Не удалось прочитать сертификаты для проверки %1</translation>
    </message>
    <message>
        <source>The secure connection to %1 could not be made</source>
        <translation>Не удалось установить защищённое соединение с %1</translation>
    </message>
    <message>
        <source>The connection to %1 was cut off</source>
        <translation>Соединение с %1 прервано</translation>
    </message>
    <message>
        <source>The answer of %1 is faulty</source>
        <translation>Ответ %1 ошибочен</translation>
    </message>
    <message>
        <source>The answer of %1 is faulty: it sent the header line %2, which cannot be read</source>
        <translation>Ответ %1 ошибочен: в нём строка заголовка %2, которую невозможно прочитать</translation>
    </message>
    <message>
        <source>The answer of %1 is faulty: it sent a redirect to %2, which is no usable address</source>
        <translation>Ответ %1 ошибочен: он перенаправляет на %2, а это непригодный адрес</translation>
    </message>
    <message>
        <source>The answer of %1 is faulty: it sent a malformed chunked body</source>
        <translation>Ответ %1 ошибочен: тело ответа неверно разбито на части (chunked)</translation>
    </message>
    <message>
        <source>The download from %1 failed</source>
        <translation>Загрузка с %1 не удалась</translation>
    </message>
</context>
<context>
    <name>UIWorkload</name>
    <message>
        <source>Not a regular file</source>
        <translation>Это не обычный файл</translation>
    </message>
    <message>
        <source>cannot be moved to the trash: %1</source>
        <translation>нельзя переместить в корзину: %1</translation>
    </message>
    <message>
        <source>cannot be moved to the trash on this disk: it holds no trash folder of yours, and none can be made in %1</source>
        <translation>нельзя переместить в корзину на этом диске: на нём нет вашей папки корзины, и создать её в %1 нельзя</translation>
    </message>
    <message>
        <source>files not deleted: %1; %2</source>
        <translation>не удалено файлов: %1; %2</translation>
    </message>
    <message>
        <source>No models folder is set up (is the service installed?); nothing was moved</source>
        <translation>Папка моделей не настроена (установлена ли служба?); ничего не перемещено</translation>
    </message>
    <message>
        <source>The new models folder lies inside the current one: %1</source>
        <translation>Новая папка моделей находится внутри текущей: %1</translation>
    </message>
    <message>
        <source>config.json is not a JSON object; it was left as it is</source>
        <translation>config.json не является объектом JSON; файл оставлен как есть</translation>
    </message>
    <message>
        <source>Not every file could go back to %1; the others are in %2. The next Harbell window puts them back.</source>
        <translation>Не все файлы удалось вернуть в %1; остальные находятся в %2. Следующее окно Harbell вернёт их.</translation>
    </message>
    <message>
        <source>The last move of the models folder was cut off and has not been ended yet</source>
        <translation>Последнее перемещение папки моделей было прервано и ещё не завершено</translation>
    </message>
    <message>
        <source>The move cannot be put on record in %1 (%2); nothing was moved</source>
        <translation>Перемещение не удалось записать в %1 (%2); ничего не перемещено</translation>
    </message>
    <message>
        <source>The record of the last move of the models folder (%1) cannot be read: %2. It was removed; the files were left where they are.</source>
        <translation>Запись о последнем перемещении папки моделей (%1) не читается: %2. Запись удалена; файлы оставлены на своих местах.</translation>
    </message>
    <message>
        <source>the machine settings cannot be written</source>
        <translation>системные настройки записать не удалось</translation>
    </message>
    <message>
        <source>The last move of the models folder (from %1 to %2) was cut off and cannot be ended now: %3. No file was deleted; the service stays stopped, and the next Harbell window tries again.</source>
        <translation>Последнее перемещение папки моделей (из %1 в %2) было прервано, и сейчас его не удаётся завершить: %3. Ни один файл не удалён; служба остаётся остановленной, следующее окно Harbell попробует снова.</translation>
    </message>
    <message>
        <source>%1 is missing, its disk may not be connected</source>
        <translation>%1 не найдена, возможно, её диск не подключён</translation>
    </message>
    <message>
        <source>The last move of the models folder was cut off; it was finished in %1</source>
        <translation>Последнее перемещение папки моделей было прервано; оно завершено в %1</translation>
    </message>
    <message>
        <source>The last move of the models folder was cut off; its files are back in %1</source>
        <translation>Последнее перемещение папки моделей было прервано; его файлы возвращены в %1</translation>
    </message>
    <message>
        <source>The models folder %1 is missing: its disk may not be connected. Nothing is downloaded or made there until it is back or the models folder is moved.</source>
        <translation>Папка моделей %1 не найдена: возможно, её диск не подключён. Пока она не появится или папка моделей не будет перемещена, ничего не загружается и не создаётся.</translation>
    </message>
    <message>
        <source>No files were moved: %1 is missing, its disk may not be connected. The models folder is now %2.</source>
        <translation>Файлы не перемещены: папка %1 не найдена, возможно, её диск не подключён. Папка моделей теперь %2.</translation>
    </message>
    <message>
        <source> GB</source>
        <translation> ГБ</translation>
    </message>
    <message>
        <source>!Config</source>
        <translation>Файл конфигурации не найден!</translation>
    </message>
    <message>
        <source>%1: enter a whole number from 1 to %2; nothing was applied</source>
        <translation>%1: введите целое число от 1 до %2; настройки не применены</translation>
    </message>
    <message>
        <source>%1 of %2 (%3/sec)</source>
        <translation>%1 из %2 (%3/с)</translation>
    </message>
    <message>
        <source>AI Harbell</source>
        <translation>AI Harbell</translation>
    </message>
    <message>
        <source>Vivenzo</source>
        <translation>Вивенцо | Vivenzo</translation>
    </message>
    <message>
        <source>Apply Settings</source>
        <translation>Применить настройки</translation>
    </message>
    <message>
        <source>Cancel loading</source>
        <translation>Отменить загрузку</translation>
    </message>
    <message>
        <source>Checking...</source>
        <translation>Проверка...</translation>
    </message>
    <message>
        <source>Cloud 1</source>
        <translation>Облако 1</translation>
    </message>
    <message>
        <source>Cloud 2</source>
        <translation>Облако 2</translation>
    </message>
    <message>
        <source>Cooperative mode</source>
        <translation>Совместный режим</translation>
    </message>
    <message>
        <source>Dedicated server mode</source>
        <translation>Режим выделенного сервера</translation>
    </message>
    <message>
        <source>Delete Checked</source>
        <translation>Удалить выбранные</translation>
    </message>
    <message>
        <source>Directory "%1" is not empty</source>
        <translation>Папка «%1» не пуста</translation>
    </message>
    <message>
        <source>Download Checked</source>
        <translation>Загрузить выбранные</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Error creating directory %1 : %2</source>
        <translation>Ошибка создания папки %1 : %2</translation>
    </message>
    <message>
        <source>Error reading %1: %2</source>
        <translation>Ошибка чтения %1: %2</translation>
    </message>
    <message>
        <source>Error writing %1: %2</source>
        <translation>Ошибка записи %1: %2</translation>
    </message>
    <message>
        <source>Error parsing %1 %2</source>
        <translation>Ошибка разбора %1 %2</translation>
    </message>
    <message>
        <source>Error moving folder: </source>
        <translation>Ошибка перемещения папки: </translation>
    </message>
    <message>
        <source>Free Resources Now</source>
        <translation>Освободить сейчас</translation>
    </message>
    <message>
        <source>Free resources after idle period, minutes</source>
        <translation>Освобождать ресурсы после простоя, минут</translation>
    </message>
    <message>
        <source>Free space:</source>
        <translation>Свободно:</translation>
    </message>
    <message>
        <source>Generation request</source>
        <translation>Запросе генерации</translation>
    </message>
    <message>
        <source>LAN</source>
        <translation>Сеть</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Язык:</translation>
    </message>
    <message>
        <source>Load AI models on</source>
        <translation>Загружать модели ИИ при</translation>
    </message>
    <message>
        <source>Loading started...</source>
        <translation>Загрузка началась...</translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) not downloaded: %1</source>
        <translation>
            <numerusform>%n файл не загружен: %1</numerusform>
            <numerusform>%n файла не загружены: %1</numerusform>
            <numerusform>%n файлов не загружено: %1</numerusform>
        </translation>
    </message>
    <message>
        <source>Local</source>
        <translation>Локально</translation>
    </message>
    <message>
        <source>Managing the loading of your models</source>
        <translation>Управление загрузкой ваших моделей</translation>
    </message>
    <message>
        <source>Memory and resources</source>
        <translation>Память и ресурсы</translation>
    </message>
    <message>
        <source>Model Name</source>
        <translation>Модель</translation>
    </message>
    <message>
        <source>Models</source>
        <translation>Модели</translation>
    </message>
    <message>
        <source>Models Folder</source>
        <translation>Папка моделей</translation>
    </message>
    <message>
        <source>Move Models Folder</source>
        <translation>Переместить папку моделей</translation>
    </message>
    <message>
        <source>No models folder is set up. Installing the service sets one up:
bramo-quelmo --install [models folder]</source>
        <translation>Папка моделей не задана. Её задаёт установка службы:
bramo-quelmo --install [папка моделей]</translation>
    </message>
    <message>
        <source>No response</source>
        <translation>Нет ответа</translation>
    </message>
    <message>
        <source>Not enough available space at %1</source>
        <translation>Недостаточно свободного места на %1</translation>
    </message>
    <message>
        <source>Not loaded</source>
        <translation>Не загружена</translation>
    </message>
    <message>
        <source>Offload to CPU</source>
        <translation>Занимать видеопамять только во время вычислений</translation>
    </message>
    <message>
        <source>On drive %1 only %2 MB available (%3 MB needed)</source>
        <translation>На диске %1 доступно только %2 МБ (нужно %3 МБ)</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Готова</translation>
    </message>
    <message>
        <source>Reserved VRAM for other applications</source>
        <translation>Резерв видеопамяти для других приложений</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>Работает</translation>
    </message>
    <message>
        <source>Select New Models Folder</source>
        <translation>Выберите новую папку моделей</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Сервер</translation>
    </message>
    <message>
        <source>Server Mode</source>
        <translation>Режим сервера</translation>
    </message>
    <message>
        <source>Server Port</source>
        <translation>Порт сервера</translation>
    </message>
    <message>
        <source>Server Settings</source>
        <translation>Настройки сервера</translation>
    </message>
    <message>
        <source>Server Status</source>
        <translation>Состояние сервера</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Запустить</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Состояние</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Остановить</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Остановлен</translation>
    </message>
    <message>
        <source>The service is not running</source>
        <translation>Служба не запущена</translation>
    </message>
    <message>
        <source>The service is stopping</source>
        <translation>Служба останавливается</translation>
    </message>
    <message>
        <source>The service is not running; another program answers on port %1</source>
        <translation>Служба не запущена; на порту %1 отвечает другая программа</translation>
    </message>
    <message>
        <source>The models folder is being moved by another program</source>
        <translation>Папку моделей переносит другая программа</translation>
    </message>
    <message>
        <source>A download is running in another window</source>
        <translation>В другом окне идёт загрузка</translation>
    </message>
    <message>
        <source>Another program moved the models folder to %1</source>
        <translation>Другая программа перенесла папку моделей в %1</translation>
    </message>
    <message>
        <source>Another program moved the service to port %1</source>
        <translation>Другая программа перевела службу на порт %1</translation>
    </message>
    <message>
        <source>The service&apos;s port in %1 cannot be used; requests stay on port %2</source>
        <translation>Порт службы в %1 использовать нельзя; запросы по-прежнему идут на порт %2</translation>
    </message>
    <message>
        <source>Restarting...</source>
        <translation>Перезапуск...</translation>
    </message>
    <message>
        <source>The service did not stop within %1 s</source>
        <translation>Служба не остановилась за %1 с</translation>
    </message>
    <message>
        <source>The service ended: %1</source>
        <translation>Служба завершилась: %1</translation>
    </message>
    <message>
        <source>The service ended right after its start</source>
        <translation>Служба завершилась сразу после запуска</translation>
    </message>
    <message>
        <source>Waiting for the service to stop...</source>
        <translation>Ожидание остановки службы...</translation>
    </message>
    <message>
        <source>Storage</source>
        <translation>Хранилище</translation>
    </message>
    <message>
        <source>System start</source>
        <translation>Запуске системы</translation>
    </message>
    <message>
        <source>Use memory map for loading model</source>
        <translation>Загружать модели через отображение в память</translation>
    </message>
    <message>
        <source>Used:</source>
        <translation>Занято:</translation>
    </message>
    <message>
        <source>sparo</source>
        <translation>БРАМО Эспаро ИИ</translation>
    </message>
    <message>
        <source>Connecting, loading models, and using resources</source>
        <translation>Подключение, загрузка моделей и использование ресурсов</translation>
    </message>
    <message>
        <source>The settings could not be saved in %1: the language and look chosen last only until the program ends</source>
        <translation>Не удалось сохранить настройки в %1: выбранные язык и оформление действуют только до закрытия программы</translation>
    </message>
    <message>
        <source>The service&apos;s program was not found</source>
        <translation>Программа службы не найдена</translation>
    </message>
    <message>
        <source>Access is denied</source>
        <translation>Доступ запрещён</translation>
    </message>
    <message>
        <source>The disk is read-only</source>
        <translation>Диск доступен только для чтения</translation>
    </message>
    <message>
        <source>The disk is full</source>
        <translation>Диск заполнен</translation>
    </message>
    <message>
        <source>The service is already running</source>
        <translation>Служба уже запущена</translation>
    </message>
    <message>
        <source>The service is not installed</source>
        <translation>Служба не установлена</translation>
    </message>
    <message>
        <source>System error %1</source>
        <translation>Системная ошибка %1</translation>
    </message>
</context>
</TS>
