-- Change notifications for every public table of the supabase_realtime publication. Runs as the
-- tables' owner at each start, so tables added by later migrations are picked up.
-- The payload names only the table, the operation, the key and the owning user: subscribers
-- re-read the row under their own claims, so row-level security decides what they see.

create schema if not exists tavrel_realtime;

create or replace function tavrel_realtime.notify_change() returns trigger
language plpgsql security definer set search_path = '' as $$
declare
    r jsonb := to_jsonb(case when tg_op = 'DELETE' then old else new end);
    owner_id text;
begin
    if tg_argv[1] = 'user_id' then
        owner_id := r ->> 'user_id';
    else
        execute format('select user_id::text from public.%I where id = $1', tg_argv[2])
            into owner_id using (r ->> tg_argv[1])::uuid;
    end if;
    perform pg_notify('tavrel_changes', json_build_object(
        'table', tg_table_name, 'type', tg_op, 'pk', r ->> tg_argv[0], 'owner', owner_id,
        'at', now())::text);
    return null;
end
$$;

do $$
declare
    t record;
    pk text;
    parent record;
begin
    for t in select p.tablename::text as name, c.oid
             from pg_publication_tables p
             join pg_class c on c.relname = p.tablename
             join pg_namespace n on n.oid = c.relnamespace and n.nspname = p.schemaname
             where p.pubname = 'supabase_realtime' and p.schemaname = 'public'
    loop
        select a.attname into pk
        from pg_index i join pg_attribute a on a.attrelid = i.indrelid and a.attnum = i.indkey[0]
        where i.indrelid = t.oid and i.indisprimary;
        execute format('drop trigger if exists tavrel_notify_change on public.%I', t.name);
        if exists (select 1 from pg_attribute where attrelid = t.oid and attname = 'user_id' and not attisdropped) then
            execute format('create trigger tavrel_notify_change after insert or update or delete on public.%I '
                           'for each row execute function tavrel_realtime.notify_change(%L, %L)',
                           t.name, pk, 'user_id');
        else
            -- A child table: its owner is the owner of the parent row it references.
            select a.attname as column_name, pc.relname as table_name into parent
            from pg_constraint k
            join pg_attribute a on a.attrelid = k.conrelid and a.attnum = k.conkey[1]
            join pg_class pc on pc.oid = k.confrelid
            where k.conrelid = t.oid and k.contype = 'f'
              and exists (select 1 from pg_attribute u where u.attrelid = k.confrelid and u.attname = 'user_id')
            limit 1;
            if parent.column_name is not null then
                execute format('create trigger tavrel_notify_change after insert or update or delete on public.%I '
                               'for each row execute function tavrel_realtime.notify_change(%L, %L, %L)',
                               t.name, pk, parent.column_name, parent.table_name);
            end if;
        end if;
    end loop;
end
$$;
